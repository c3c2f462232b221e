#pragma once

namespace quilbex {

int los();

}  // namespace quilbex
