#include "Fichiers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <vector>

namespace plateforme {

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

fs::path Resout_Nom(const fs::path& base, std::string_view nom) {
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
      for (fs::directory_iterator it(r, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::string candidat = it->path().filename().string();
        if (Egal_Sans_Casse(candidat, p)) {
          exact = r / candidat;
          break;
        }
      }
    }
    r = exact;
  }
  return r;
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

// ---------------------------------------------------------------------------

Lecteur_Lignes::~Lecteur_Lignes() { Ferme(); }

bool Lecteur_Lignes::Ouvre(const fs::path& chemin) {
  Ferme();
  erreur_ = trop_longue_ = false;
  std::error_code ec;
  if (!fs::is_regular_file(chemin, ec)) return false;
  fichier_ = std::fopen(chemin.string().c_str(), "rb");
  return fichier_ != nullptr;
}

bool Lecteur_Lignes::Remplit() {
  if (fin_) return false;
  if (position_ > 0) {
    tampon_.erase(0, position_);
    position_ = 0;
  }
  size_t avant = tampon_.size();
  tampon_.resize(avant + 65536);
  size_t n = std::fread(tampon_.data() + avant, 1, 65536, fichier_);
  tampon_.resize(avant + n);
  if (n == 0) {
    fin_ = true;
    if (std::ferror(fichier_)) erreur_ = true;
  }
  return n > 0;
}

bool Lecteur_Lignes::Lit_Ligne(std::string& ligne) {
  ligne.clear();
  if (!fichier_ || erreur_) return false;
  size_t cherche = position_;
  for (;;) {
    size_t fin = tampon_.find_first_of("\r\n", cherche);
    if (fin != std::string::npos) {
      // A CR at the end of what is read so far: one more byte tells CR LF from a lone CR.
      if (tampon_[fin] == '\r' && fin + 1 == tampon_.size() && !fin_) {
        size_t relatif = fin - position_;
        Remplit();
        if (erreur_) return false;
        fin = position_ + relatif;
      }
      ligne.assign(tampon_, position_, fin - position_);
      position_ = fin + 1;
      if (tampon_[fin] == '\r' && position_ < tampon_.size() && tampon_[position_] == '\n') ++position_;
      break;
    }
    if (tampon_.size() - position_ > Longueur_Maximale) {
      erreur_ = trop_longue_ = true;
      return false;
    }
    cherche = tampon_.size() - position_;
    if (!Remplit()) {
      if (erreur_) return false;
      if (position_ >= tampon_.size()) return false;  // end of file
      ligne.assign(tampon_, position_, std::string::npos);
      position_ = tampon_.size();
      break;
    }
  }
  if (ligne.size() > Longueur_Maximale) {
    erreur_ = trop_longue_ = true;
    return false;
  }
  return true;
}

void Lecteur_Lignes::Ferme() {
  if (fichier_) std::fclose(fichier_);
  fichier_ = nullptr;
  tampon_.clear();
  position_ = 0;
  fin_ = false;
}

// ---------------------------------------------------------------------------

Fichier_Sortie::~Fichier_Sortie() { Abandonne(); }

bool Fichier_Sortie::Cree(const fs::path& chemin) {
  Abandonne();
  static std::atomic<unsigned> compteur{0};
  chemin_ = chemin;
  std::error_code ec;
  if (fs::is_directory(chemin, ec)) return false;
  auto instant = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path dossier = chemin.parent_path();
  temporaire_ = dossier / (chemin.filename().string() + ".tmp" + std::to_string(instant % 1000000) +
                           "-" + std::to_string(compteur++));
  fichier_ = std::fopen(temporaire_.string().c_str(), "wbx");
  erreur_ = false;
  return fichier_ != nullptr;
}

void Fichier_Sortie::Ecrit(std::string_view texte) {
  if (!fichier_ || texte.empty()) return;
  if (std::fwrite(texte.data(), 1, texte.size(), fichier_) != texte.size()) erreur_ = true;
}

void Fichier_Sortie::Ecrit_Ligne(std::string_view texte) {
  Ecrit(texte);
  Ecrit("\r\n");
}

bool Fichier_Sortie::Ferme() {
  if (!fichier_) return true;
  bool bon = !erreur_ && std::fflush(fichier_) == 0;
  bon = std::fclose(fichier_) == 0 && bon;
  fichier_ = nullptr;
  std::error_code ec;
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
  std::error_code ec;
  fs::path canonique = fs::weakly_canonical(chemin, ec);
  if (ec) canonique = chemin.lexically_normal();
  if (std::find(pile_.begin(), pile_.end(), canonique) != pile_.end()) return false;
  pile_.push_back(canonique);
  return true;
}

void Pile_Fichiers::Sort_Fichier() {
  if (!pile_.empty()) pile_.pop_back();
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

bool Ecrit_Tout(const fs::path& chemin, std::string_view contenu) {
  Fichier_Sortie f;
  if (!f.Cree(chemin)) return false;
  f.Ecrit(contenu);
  return f.Ferme();
}

}  // namespace plateforme
