// The programmer tool: the words of the avrdude runs, the framed run on the
// plain terminal, and the programmer query. The terminal's hand-off is the
// screen's.
#pragma once

#include "tool/cadre.h"
#include "tool/mots.h"
#include "tool/question.h"
