#include "Fichiers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "Memoire.h"
#include "Pannes_Sortie.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace plateforme {

namespace essais {

namespace {
std::atomic<Panne_Sortie*> panne_installee{nullptr};
}  // namespace

void Installe_Panne_Sortie(Panne_Sortie* panne) { panne_installee.store(panne); }

}  // namespace essais

namespace {

// Whether a test makes this step fail (never in the programs: no failure is installed).
bool Panne(essais::Etape_Sortie etape, const fs::path& chemin, const fs::path& temporaire) {
  essais::Panne_Sortie* panne = essais::panne_installee.load(std::memory_order_relaxed);
  if (panne == nullptr) [[likely]]
    return false;
  return panne->Echoue(etape, chemin, temporaire);
}

}  // namespace

namespace {

char Minuscule(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Egal_Sans_Casse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Minuscule(a[i]) != Minuscule(b[i])) return false;
  return true;
}

bool Est_Separateur(char c) { return c == '\\' || c == '/'; }

// Position of the last folder separator (or of the drive ':'), npos when none.
size_t Dernier_Separateur(std::string_view nom) {
  for (size_t i = nom.size(); i-- > 0;)
    if (Est_Separateur(nom[i]) || (nom[i] == ':' && i == 1)) return i;
  return std::string_view::npos;
}

std::vector<std::string> Composants(std::string_view nom) {
  std::vector<std::string> r;
  std::string courant;
  for (char c : nom) {
    if (Est_Separateur(c)) {
      r.push_back(courant);
      courant.clear();
    } else {
      courant += c;
    }
  }
  r.push_back(courant);
  return r;
}

}  // namespace

std::string Cache_Noms::Cherche(const fs::path& dossier, std::string_view nom) {
  auto [it, nouveau] = dossiers_.try_emplace(dossier.string());
  auto& entrees = it->second;
  if (nouveau) {
    std::error_code ec;
    for (fs::directory_iterator i(dossier, ec), fin; !ec && i != fin; i.increment(ec)) {
      std::string candidat = i->path().filename().string();
      std::string cle = candidat;
      for (char& c : cle) c = Minuscule(c);
      entrees.try_emplace(std::move(cle), std::move(candidat));
    }
  }
  std::string cle(nom);
  for (char& c : cle) c = Minuscule(c);
  auto trouve = entrees.find(cle);
  return trouve == entrees.end() ? std::string() : trouve->second;
}

fs::path Resout_Nom(const fs::path& base, std::string_view nom, Cache_Noms* cache) {
  std::vector<std::string> parties = Composants(nom);
  fs::path r;
  size_t debut = 0;
  if (!nom.empty() && Est_Separateur(nom[0])) {
    r = "/";
    debut = 1;
  } else if (nom.size() >= 2 && nom[1] == ':') {
    // A Windows drive: on this system the name is taken from the root of the file system.
    r = "/";
    parties[0] = parties[0].substr(2);
  } else {
    r = base.empty() ? fs::current_path() : base;
  }
  for (size_t i = debut; i < parties.size(); ++i) {
    const std::string& p = parties[i];
    if (p.empty() || p == ".") continue;
    if (p == "..") {
      r = r.parent_path();
      continue;
    }
    fs::path exact = r / p;
    std::error_code ec;
    if (!fs::exists(exact, ec)) {
      if (cache) {
        std::string candidat = cache->Cherche(r, p);
        if (!candidat.empty()) exact = r / candidat;
      } else {
        for (fs::directory_iterator it(r, ec), fin; !ec && it != fin; it.increment(ec)) {
          std::string candidat = it->path().filename().string();
          if (Egal_Sans_Casse(candidat, p)) {
            exact = r / candidat;
            break;
          }
        }
      }
    }
    r = exact;
  }
  return r;
}

std::string Cle_Fichier(const fs::path& chemin) {
  std::error_code ec;
  fs::path complet = chemin.is_absolute() ? chemin : fs::absolute(chemin, ec);
  if (ec) complet = chemin;
  fs::path canonique = fs::weakly_canonical(complet, ec);
  if (ec) canonique = complet;
  std::string cle = canonique.lexically_normal().string();
  for (char& c : cle) c = Minuscule(c);
  return cle;
}

namespace {

// The number of hard links of a regular file (1 for anything else).
uintmax_t Nombre_Liens(const fs::path& chemin) {
  std::error_code ec;
  const uintmax_t n = fs::hard_link_count(chemin, ec);
  return ec ? 1 : n;
}

}  // namespace

std::string Ensemble_Fichiers::Cle(const fs::path& chemin) const {
  // The folder's key is worked out once for all its files; only a file that is itself a
  // link is resolved whole.
  std::error_code ec;
  const fs::path complet = (chemin.is_absolute() ? chemin : fs::absolute(chemin, ec)).lexically_normal();
  if (ec || !complet.has_filename() || fs::is_symlink(complet, ec)) return Cle_Fichier(chemin);
  const std::string dossier = complet.parent_path().string();
  auto it = dossiers_.find(dossier);
  if (it == dossiers_.end()) it = dossiers_.emplace(dossier, Cle_Fichier(complet.parent_path())).first;
  std::string cle = (fs::path(it->second) / complet.filename()).string();
  for (char& c : cle) c = Minuscule(c);
  return cle;
}

bool Ensemble_Fichiers::Ajoute(const fs::path& chemin) {
  std::string cle = Cle(chemin);
  if (Cherche_Cle(cle, chemin)) return false;
  if (Nombre_Liens(chemin) > 1) liens_.emplace_back(cle, chemin);
  cles_.emplace(std::move(cle), chemin);
  return true;
}

void Ensemble_Fichiers::Retire(const fs::path& chemin) {
  const std::string cle = Cle(chemin);
  if (cles_.erase(cle) == 0) return;
  for (size_t i = liens_.size(); i-- > 0;)
    if (liens_[i].first == cle) {
      liens_.erase(liens_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
}

const fs::path* Ensemble_Fichiers::Cherche_Cle(const std::string& cle, const fs::path& chemin) const {
  if (cles_.empty()) return nullptr;
  auto it = cles_.find(cle);
  if (it != cles_.end()) return &it->second;
  if (liens_.empty() || Nombre_Liens(chemin) <= 1) return nullptr;
  for (const auto& [autre_cle, autre] : liens_) {
    std::error_code ec;
    if (fs::equivalent(chemin, autre, ec) && !ec) return &cles_.find(autre_cle)->second;
  }
  return nullptr;
}

const fs::path* Ensemble_Fichiers::Cherche(const fs::path& chemin) const {
  if (cles_.empty()) return nullptr;
  return Cherche_Cle(Cle(chemin), chemin);
}

void Ensemble_Fichiers::Efface() {
  cles_.clear();
  liens_.clear();
  dossiers_.clear();
}

std::string Nom_Complet(const fs::path& base, std::string_view nom) {
  return Resout_Nom(base, nom).lexically_normal().string();
}

bool Meme_Fichier(const fs::path& a, const fs::path& b) {
  if (Egal_Sans_Casse(a.lexically_normal().string(), b.lexically_normal().string())) return true;
  std::error_code ec;
  return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec) && !ec;
}

bool Meme_Fichier(const fs::path& base, std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;
  return Meme_Fichier(Resout_Nom(base, a), Resout_Nom(base, b));
}

bool Fichier_Existe(const fs::path& base, std::string_view nom) {
  if (nom.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(Resout_Nom(base, nom), ec);
}

bool Dossier_Existe(const fs::path& base, std::string_view nom) {
  std::error_code ec;
  return fs::is_directory(Resout_Nom(base, nom), ec);
}

std::string Partie_Dossier(std::string_view nom) {
  size_t p = Dernier_Separateur(nom);
  if (p == std::string_view::npos) return {};
  return std::string(nom.substr(0, p));
}

std::string Partie_Fichier(std::string_view nom) {
  size_t p = Dernier_Separateur(nom);
  return std::string(p == std::string_view::npos ? nom : nom.substr(p + 1));
}

std::string Extension(std::string_view nom) {
  std::string fichier = Partie_Fichier(nom);
  size_t point = fichier.rfind('.');
  return point == std::string::npos ? std::string() : fichier.substr(point);
}

std::string Sans_Extension(std::string_view nom) {
  return std::string(nom.substr(0, nom.size() - Extension(nom).size()));
}

std::string Nom_Fichier_New(std::string_view nom_sortie) { return Sans_Extension(nom_sortie) + ".new"; }

// ---------------------------------------------------------------------------

Lecteur_Lignes::~Lecteur_Lignes() { Ferme(); }

bool Lecteur_Lignes::Ouvre(const fs::path& chemin) {
  Ferme();
  erreur_ = trop_longue_ = false;
  debut_ = true;
  std::error_code ec;
  if (!fs::is_regular_file(chemin, ec)) return false;
  const auto taille = fs::file_size(chemin, ec);
  attendus_ = ec ? 0 : static_cast<size_t>(taille);
  fichier_ = std::fopen(chemin.string().c_str(), "rb");
  if (!fichier_) return false;
  ouvert_ = true;
  // A small file is read whole now and closed: it holds no descriptor while the files it
  // includes are read. Its buffer is allocated once, at its size.
  if (attendus_ <= d_un_coup_) {
    tampon_.reserve(attendus_ + 1);
    Grandes_Pages_De(tampon_);
  }
  while (!fin_ && tampon_.size() <= d_un_coup_) Remplit();
  if (fin_) {
    std::fclose(fichier_);
    fichier_ = nullptr;
  }
  return true;
}

bool Lecteur_Lignes::Remplit() {
  if (fin_ || !fichier_) return false;
  if (position_ > 0) {
    tampon_.erase(0, position_);
    position_ = 0;
  }
  // The bytes the file still holds, and one more to meet its end: a small file is one
  // allocation of its own size and one read.
  constexpr size_t Lecture = 65536;
  const size_t morceau = attendus_ > 0 ? std::min(Lecture, attendus_ + 1) : Lecture;
  const size_t avant = tampon_.size();
  tampon_.resize(avant + morceau);
  const size_t n = std::fread(tampon_.data() + avant, 1, morceau, fichier_);
  tampon_.resize(avant + n);
  attendus_ = attendus_ > n ? attendus_ - n : 0;
  if (n < morceau) {
    // A short read of a file: its end, or a failure.
    fin_ = true;
    if (std::ferror(fichier_)) erreur_ = true;
  }
  return n > 0;
}

namespace {

// The first CR or LF of `t` from `debut` (npos when none), by windows that memchr reads: a
// file of very long lines, or of lines ended by CR alone, is still read in one pass.
size_t Fin_De_Ligne(const std::string& t, size_t debut) {
  constexpr size_t Fenetre = 4096;
  const char* base = t.data();
  for (size_t a = debut; a < t.size(); a += Fenetre) {
    const size_t n = std::min(Fenetre, t.size() - a);
    const void* lf = std::memchr(base + a, '\n', n);
    const size_t avant = lf ? static_cast<size_t>(static_cast<const char*>(lf) - (base + a)) : n;
    if (const void* cr = std::memchr(base + a, '\r', avant)) return static_cast<size_t>(static_cast<const char*>(cr) - base);
    if (lf) return a + avant;
  }
  return std::string::npos;
}

}  // namespace

bool Lecteur_Lignes::Ligne_Suivante(size_t& debut, size_t& longueur) {
  if (!ouvert_ || erreur_) return false;
  if (debut_) {
    // The UTF-8 byte-order mark that an editor may put at the start of a text file belongs
    // to no line.
    debut_ = false;
    while (tampon_.size() - position_ < Marque_Utf8.size() && Remplit()) {
    }
    if (erreur_) return false;
    if (std::string_view(tampon_).substr(position_, Marque_Utf8.size()) == Marque_Utf8) position_ += Marque_Utf8.size();
  }
  size_t cherche = 0;  // from position_: the bytes already known to hold no line end
  for (;;) {
    const size_t fin = Fin_De_Ligne(tampon_, position_ + cherche);
    if (fin == std::string::npos) {
      if (tampon_.size() - position_ > Longueur_Maximale) {
        erreur_ = trop_longue_ = true;
        return false;
      }
      cherche = tampon_.size() - position_;
      if (!Remplit()) {
        if (erreur_) return false;
        if (position_ >= tampon_.size()) return false;  // end of file
        debut = position_;
        longueur = tampon_.size() - position_;
        position_ = tampon_.size();
        break;
      }
      continue;
    }
    if (tampon_[fin] == '\r' && fin + 1 == tampon_.size() && !fin_) {
      // The byte after this CR is not read yet: a CR LF split between two reads is one
      // line end. Read on and look at the CR again.
      cherche = fin - position_;
      Remplit();
      if (erreur_) return false;
      continue;
    }
    const size_t saut = tampon_[fin] == '\r' && fin + 1 < tampon_.size() && tampon_[fin + 1] == '\n' ? 2 : 1;
    debut = position_;
    longueur = fin - position_;
    position_ = fin + saut;
    break;
  }
  if (longueur > Longueur_Maximale) {
    erreur_ = trop_longue_ = true;
    return false;
  }
  return true;
}

bool Lecteur_Lignes::Lit_Ligne(std::string& ligne) {
  ligne.clear();
  size_t debut, longueur;
  if (!Ligne_Suivante(debut, longueur)) return false;
  ligne.assign(tampon_, debut, longueur);
  return true;
}

bool Lecteur_Lignes::Lit_Ligne(size_t& debut, size_t& longueur) {
  // A file read whole never refills: the places stay those of its bytes.
  return Entier() && Ligne_Suivante(debut, longueur);
}

std::string Lecteur_Lignes::Rend_Contenu() {
  std::string contenu = std::move(tampon_);
  Ferme();
  return contenu;
}

void Lecteur_Lignes::Ferme() {
  if (fichier_) std::fclose(fichier_);
  fichier_ = nullptr;
  ouvert_ = false;
  tampon_.clear();
  position_ = 0;
  attendus_ = 0;
  fin_ = false;
}

// ---------------------------------------------------------------------------

namespace {

// The temporary files of Fichier_Sortie: "<file>.~ecriture-<process>-<number>.tmp" beside
// the file they become, the owner's process number in their name, and held locked by that
// process (on Windows, held open, which forbids their removal) until they are renamed or
// dropped.
constexpr std::string_view Marque_Temporaire = ".~ecriture-";
constexpr std::string_view Fin_Temporaire = ".tmp";

unsigned long Processus_Courant() {
#ifdef _WIN32
  return static_cast<unsigned long>(GetCurrentProcessId());
#else
  return static_cast<unsigned long>(getpid());
#endif
}

// A process of that number runs (or may: one that cannot be asked counts as running).
bool Processus_Vivant(unsigned long numero) {
#ifdef _WIN32
  HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(numero));
  if (h == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool vivant = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
  CloseHandle(h);
  return vivant;
#else
  if (numero == 0 || numero > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) return false;
  return kill(static_cast<pid_t>(numero), 0) == 0 || errno == EPERM;
#endif
}

bool Chiffres(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number of the process that writes through the temporary file `nom`; false when the
// name is not one of those temporary files.
bool Temporaire_De(std::string_view nom, unsigned long& processus) {
  if (nom.size() <= Fin_Temporaire.size() || nom.substr(nom.size() - Fin_Temporaire.size()) != Fin_Temporaire)
    return false;
  const size_t marque = nom.rfind(Marque_Temporaire);
  if (marque == std::string_view::npos || marque == 0) return false;
  const size_t debut = marque + Marque_Temporaire.size();
  const std::string_view numeros = nom.substr(debut, nom.size() - Fin_Temporaire.size() - debut);
  const size_t tiret = numeros.find('-');
  if (tiret == std::string_view::npos || !Chiffres(numeros.substr(0, tiret)) || !Chiffres(numeros.substr(tiret + 1)))
    return false;
  const auto [fin, erreur] = std::from_chars(numeros.data(), numeros.data() + tiret, processus);
  return erreur == std::errc() && fin == numeros.data() + tiret;
}

// The lock a writer holds on its temporary file for as long as it writes it.
void Verrouille(std::FILE* f) {
#ifndef _WIN32
  flock(fileno(f), LOCK_EX | LOCK_NB);
#else
  (void)f;
#endif
}

// Removes the temporary file `chemin` of the process `processus` when no one writes it: its
// process is gone (or is this one, whose number an ended process may have had), and it is
// not locked, that is not open for writing.
void Retire_Si_Abandonne(const fs::path& chemin, unsigned long processus) {
  if (processus != Processus_Courant() && Processus_Vivant(processus)) return;
  std::error_code ec;
#ifdef _WIN32
  fs::remove(chemin, ec);  // refused while its writer holds it open
#else
  const int f = open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (f < 0) return;
  if (flock(f, LOCK_EX | LOCK_NB) == 0) fs::remove(chemin, ec);
  close(f);
#endif
}

std::mutex& Verrou_Temporaires() {
  static std::mutex m;
  return m;
}

void Nettoie(const fs::path& dossier) {
  std::error_code ec;
  for (fs::directory_iterator i(dossier, ec), fin; !ec && i != fin; i.increment(ec)) {
    unsigned long processus = 0;
    // (Bytes, not the code page's text: a name that the code page cannot hold is no
    // temporary file and must not stop the work.)
    const std::u8string octets = i->path().filename().u8string();
    const std::string nom(octets.begin(), octets.end());
    std::error_code ec_fichier;
    if (Temporaire_De(nom, processus) && i->is_regular_file(ec_fichier)) Retire_Si_Abandonne(i->path(), processus);
  }
}

// The first time this process writes in `dossier`: the temporary files left there by a
// writer that ended without finishing (the program stopped by the system, a power cut).
void Nettoie_Une_Fois(const fs::path& dossier) {
  static std::unordered_set<std::string> faits;
  std::error_code ec;
  const fs::path complet = (dossier.empty() ? fs::current_path(ec) : fs::absolute(dossier, ec)).lexically_normal();
  if (ec || !faits.insert(complet.string()).second) return;
  Nettoie(complet);
}

}  // namespace

void Nettoie_Temporaires(const fs::path& dossier) {
  std::lock_guard<std::mutex> verrou(Verrou_Temporaires());
  Nettoie(dossier);
}

Fichier_Sortie::~Fichier_Sortie() { Abandonne(); }

bool Est_Lecture_Seule(const fs::path& chemin) {
  std::error_code ec;
  const fs::file_status statut = fs::status(chemin, ec);
  if (ec || !fs::exists(statut)) return false;
  return (statut.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool Fichier_Sortie::Cree(const fs::path& chemin) {
  Abandonne();
  static std::atomic<unsigned> compteur{0};
  chemin_ = chemin;
  lecture_seule_ = false;
  std::error_code ec;
  if (fs::is_directory(chemin, ec)) return false;
  if (Est_Lecture_Seule(chemin)) {
    lecture_seule_ = true;
    return false;
  }
  const fs::path dossier = chemin.parent_path();
  erreur_ = false;
  if (Panne(essais::Etape_Sortie::Creation, chemin_, {})) {
    temporaire_.clear();
    return false;
  }
  std::lock_guard<std::mutex> verrou(Verrou_Temporaires());
  Nettoie_Une_Fois(dossier);
  const std::string debut =
      chemin.filename().string() + std::string(Marque_Temporaire) + std::to_string(Processus_Courant()) + "-";
  // A name that another writer holds (a file left by an ended process that had this
  // process's number and that is still open elsewhere): the next number.
  for (int essai = 0; essai < 100 && !fichier_; ++essai) {
    temporaire_ = dossier / (debut + std::to_string(compteur++) + std::string(Fin_Temporaire));
    fichier_ = std::fopen(temporaire_.string().c_str(), "wbx");
    if (!fichier_ && errno != EEXIST) break;
  }
  if (!fichier_) {
    temporaire_.clear();
    return false;
  }
  Verrouille(fichier_);
  return true;
}

void Fichier_Sortie::Ecrit_Octets(std::string_view texte, bool fin_de_ligne) {
  if (!fichier_ || (texte.empty() && !fin_de_ligne)) return;
  if (Panne(essais::Etape_Sortie::Ecriture, chemin_, temporaire_)) {
    // As a full disk: part of the bytes reach the file, then the write fails.
    std::fwrite(texte.data(), 1, texte.size() / 2, fichier_);
    erreur_ = true;
    return;
  }
  if (std::fwrite(texte.data(), 1, texte.size(), fichier_) != texte.size()) erreur_ = true;
  if (fin_de_ligne && std::fwrite("\r\n", 1, 2, fichier_) != 2) erreur_ = true;
}

void Fichier_Sortie::Ecrit(std::string_view texte) { Ecrit_Octets(texte, false); }

void Fichier_Sortie::Ecrit_Ligne(std::string_view texte) { Ecrit_Octets(texte, true); }

bool Fichier_Sortie::Ferme() {
  if (!fichier_) return true;
  using essais::Etape_Sortie;
  bool bon = !erreur_ && std::fflush(fichier_) == 0 && !Panne(Etape_Sortie::Vidage, chemin_, temporaire_);
  bon = std::fclose(fichier_) == 0 && bon;
  fichier_ = nullptr;
  if (bon && Panne(Etape_Sortie::Fermeture, chemin_, temporaire_)) bon = false;
  std::error_code ec;
  // The old file may have been made read-only while this one was written.
  if (bon && Est_Lecture_Seule(chemin_)) {
    lecture_seule_ = true;
    bon = false;
  }
  if (bon && Panne(Etape_Sortie::Renommage, chemin_, temporaire_)) bon = false;
  if (bon) {
    fs::rename(temporaire_, chemin_, ec);
    bon = !ec;
  }
  if (!bon) fs::remove(temporaire_, ec);
  temporaire_.clear();
  return bon;
}

void Fichier_Sortie::Abandonne() {
  if (!fichier_) return;
  std::fclose(fichier_);
  fichier_ = nullptr;
  std::error_code ec;
  fs::remove(temporaire_, ec);
  temporaire_.clear();
}

bool Pile_Fichiers::Entre_Fichier(const fs::path& chemin) {
  if (!ouverts_.Ajoute(chemin)) return false;
  pile_.push_back(chemin);
  return true;
}

void Pile_Fichiers::Sort_Fichier() {
  if (pile_.empty()) return;
  ouverts_.Retire(pile_.back());
  pile_.pop_back();
}

bool Lit_Tout(const fs::path& chemin, std::string& contenu) {
  contenu.clear();
  std::error_code ec;
  if (!fs::is_regular_file(chemin, ec)) return false;
  std::FILE* f = std::fopen(chemin.string().c_str(), "rb");
  if (!f) return false;
  char tampon[65536];
  size_t n;
  while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) contenu.append(tampon, n);
  bool bon = !std::ferror(f);
  std::fclose(f);
  return bon;
}

bool Meme_Contenu(const fs::path& chemin, std::string_view octets) {
  std::error_code ec;
  if (!fs::is_regular_file(chemin, ec)) return false;
  const auto taille = fs::file_size(chemin, ec);
  if (ec || taille != octets.size()) return false;
  std::FILE* f = std::fopen(chemin.string().c_str(), "rb");
  if (!f) return false;
  char tampon[65536];
  size_t lus = 0, n;
  bool meme = true;
  while (meme && (n = std::fread(tampon, 1, sizeof tampon, f)) > 0) {
    meme = lus + n <= octets.size() && std::memcmp(tampon, octets.data() + lus, n) == 0;
    lus += n;
  }
  meme = meme && !std::ferror(f) && lus == octets.size();
  std::fclose(f);
  return meme;
}

bool Ecrit_Tout(const fs::path& chemin, std::string_view contenu) {
  Fichier_Sortie f;
  if (!f.Cree(chemin)) return false;
  f.Ecrit(contenu);
  return f.Ferme();
}

}  // namespace plateforme
