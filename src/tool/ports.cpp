/*
 * Lists the serial ports present and looks for a readable name for each. ports_series scans the
 * device directory, identite climbs sysfs from a tty to its USB device for the vendor and product
 * ids, and carte_de looks that pair up in the text of a board list. ports_presents joins the
 * three, reading the list once for all ports. A failed lookup leaves a field empty instead of
 * dropping the port, and ids are compared as lower-case hex without 0x.
 */
#include "tool/ports.h"

#include "processus/message.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>

namespace quilbex {
namespace {

// The order here is the order of the result: ttyACM ports come before ttyUSB ones.
constexpr std::array<std::string_view, 2> FAMILLES = {"ttyACM", "ttyUSB"};

// At most `max` bytes of a file, never blocking on a FIFO or a device.
std::string lit_debut(const std::string& chemin, std::size_t max) {
  const int fd = open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string texte;
  char bloc[4096];
  ssize_t n;
  // Each read is clipped to what is still allowed, so the text never passes max; an error ends the
  // loop like end of file and keeps what came before.
  while (texte.size() < max && (n = read(fd, bloc, std::min(sizeof bloc, max - texte.size()))) > 0)
    texte.append(bloc, static_cast<std::size_t>(n));
  close(fd);
  return texte;
}

// A sysfs attribute's first line.
std::string attribut(const std::string& dossier, const char* nom) {
  std::string texte = lit_debut(dossier + "/" + nom, 256);
  texte.resize(std::min(texte.find('\n'), texte.size()));
  return texte;
}

std::string minuscules(std::string_view texte) {
  std::string m(texte);
  for (char& c : m) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return m;
}

// Four hex digits, as sysfs writes an idVendor.
std::optional<std::string> id_usb(std::string_view texte) {
  if (texte.size() != 4 || !std::all_of(texte.begin(), texte.end(),
                                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
    return std::nullopt;
  return minuscules(texte);
}

std::string reel(const std::string& chemin) {
  const std::unique_ptr<char, decltype(&std::free)> r(realpath(chemin.c_str(), nullptr), &std::free);
  return r ? std::string(r.get()) : std::string();
}

struct IdentiteUsb {
  std::string usb;
  std::string produit;
};

// The USB device a tty hangs from: its interface's parents, up to the first
// that has a vendor id, without leaving sysfs.
IdentiteUsb identite(const std::string& nom) {
  const std::string racine = reel(std::string(SYS_DIR));
  std::string dossier = reel(std::string(SYS_DIR) + "class/tty/" + nom + "/device");
  if (racine.empty()) return {};
  // A path that realpath could not resolve is empty and fails the length test at once; otherwise
  // the climb stops at the sysfs root.
  while (dossier.size() > racine.size() && dossier.compare(0, racine.size(), racine) == 0) {
    const std::optional<std::string> vid = id_usb(attribut(dossier, "idVendor"));
    if (vid) {
      const std::optional<std::string> pid = id_usb(attribut(dossier, "idProduct"));
      return {pid ? *vid + ":" + *pid : std::string(), attribut(dossier, "product")};
    }
    dossier.resize(dossier.rfind('/'));
  }
  return {};
}

std::vector<std::string_view> morceaux(std::string_view cle) {
  std::vector<std::string_view> m;
  for (;;) {
    // Splits b1.vid.0 into b1, vid and 0; a key without a dot gives one piece, since substr takes
    // npos as the rest.
    const std::size_t point = cle.find('.');
    m.push_back(cle.substr(0, point));
    if (point == std::string_view::npos) return m;
    cle.remove_prefix(point + 1);
  }
}

std::string sans_0x(std::string_view v) {
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) v.remove_prefix(2);
  return minuscules(v);
}

}  // namespace

std::vector<std::string> ports_series() {
  std::array<std::vector<std::string>, FAMILLES.size()> trouves;
  if (DIR* d = opendir(std::string(DEV_DIR).c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string_view nom = e->d_name;
      // The name must be longer than the family, so ttyUSB0 counts and a bare ttyUSB does not.
      for (std::size_t f = 0; f < FAMILLES.size(); ++f)
        if (nom.size() > FAMILLES[f].size() && nom.substr(0, FAMILLES[f].size()) == FAMILLES[f])
          trouves[f].emplace_back(nom);
    }
    closedir(d);
  }
  std::vector<std::string> ports;
  for (std::vector<std::string>& famille : trouves) {
    // Sorted as text, so ttyUSB10 comes before ttyUSB2.
    std::sort(famille.begin(), famille.end());
    for (const std::string& nom : famille) ports.push_back(std::string(DEV_DIR) + nom);
  }
  return ports;
}

// Each vid or pid line fills half of a Paire, and the search waits until the whole text is read,
// so lines may come in any order. With b1.name=Demo, b1.vid.0=0x1A2B and b1.pid.0=0x0043, usb
// 1a2b:0043 gives Demo. usb must already be in lower case.
std::optional<std::string> carte_de(std::string_view texte, std::string_view usb) {
  struct Paire {
    std::string carte, indice, vid, pid;
  };
  std::vector<Paire> paires;
  std::vector<std::pair<std::string, std::string>> noms;
  while (!texte.empty()) {
    const std::size_t fin = std::min(texte.find('\n'), texte.size());
    std::string_view ligne = texte.substr(0, fin);
    // The min covers a last line without a newline, where fin + 1 would pass the end.
    texte.remove_prefix(std::min(fin + 1, texte.size()));
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    const std::size_t egal = ligne.find('=');
    if (egal == std::string_view::npos) continue;
    const std::vector<std::string_view> cle = morceaux(ligne.substr(0, egal));
    const std::string_view valeur = ligne.substr(egal + 1);
    if (cle.size() == 2 && cle[1] == "name") noms.emplace_back(cle[0], valeur);
    // board.vid.N, and board.upload_port.N.vid where the list says it so.
    std::string_view quoi, indice;
    if (cle.size() == 3 && (cle[1] == "vid" || cle[1] == "pid")) {
      quoi = cle[1];
      indice = cle[2];
    } else if (cle.size() == 4 && cle[1] == "upload_port" && (cle[3] == "vid" || cle[3] == "pid")) {
      quoi = cle[3];
      indice = cle[2];
    } else {
      continue;
    }
    // The u keeps b1.vid.0 and b1.upload_port.0.vid in separate pairs although both have index 0.
    const std::string id = std::string(cle.size() == 4 ? "u" : "") + std::string(indice);
    auto p =
        std::find_if(paires.begin(), paires.end(), [&](const Paire& x) { return x.carte == cle[0] && x.indice == id; });
    if (p == paires.end()) p = paires.insert(paires.end(), Paire{std::string(cle[0]), id, {}, {}});
    (quoi == "vid" ? p->vid : p->pid) = sans_0x(valeur);
  }
  // The first matching pair whose board has a name wins; a match without a name does not end the
  // search.
  for (const Paire& x : paires)
    if (x.vid + ":" + x.pid == usb)
      for (const auto& [carte, nom] : noms)
        if (carte == x.carte) return nom;
  return std::nullopt;
}

std::vector<PortPresent> ports_presents() {
  const std::string cartes = lit_debut(BOARDS_TXT, 1 << 20);
  std::vector<PortPresent> presents;
  for (const std::string& chemin : ports_series()) {
    const IdentiteUsb id = identite(chemin.substr(chemin.rfind('/') + 1));
    const std::optional<std::string> carte = id.usb.empty() ? std::nullopt : carte_de(cartes, id.usb);
    // The board's name comes first, else the product string that the USB device gives.
    presents.push_back({chemin, id.usb, montrable(carte.value_or(id.produit))});
  }
  return presents;
}

}  // namespace quilbex
