#include "Chantier.h"

#include <cmath>
#include <string_view>

#include "Fichiers.h"
#include "MessagesQuil.h"
#include "Nombres.h"

namespace {

constexpr int32_t Lignes_Par_Page_Defaut = 64;

// Reads a project file the way text reading does: a number skips blanks and line ends
// before it and ends at the next blank or line end.
class Curseur {
 public:
  explicit Curseur(std::string_view t) : t_(t) {}

  bool Mot(std::string& mot) {
    while (i_ < t_.size() && Blanc(t_[i_])) ++i_;
    size_t debut = i_;
    while (i_ < t_.size() && !Blanc(t_[i_])) ++i_;
    mot.assign(t_.substr(debut, i_ - debut));
    return !mot.empty();
  }
  void Ligne_Suivante() {
    size_t lf = t_.find('\n', i_);
    i_ = lf == std::string_view::npos ? t_.size() : lf + 1;
  }
  // The rest of the current line, without its CR LF or LF.
  bool Ligne(std::string& ligne) {
    if (i_ >= t_.size()) return false;
    size_t lf = t_.find('\n', i_);
    size_t fin = lf == std::string_view::npos ? t_.size() : lf;
    ligne.assign(t_.substr(i_, fin - i_));
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    i_ = lf == std::string_view::npos ? t_.size() : lf + 1;
    return true;
  }
  // Something else than blanks and line ends remains.
  bool Reste() const {
    for (size_t k = i_; k < t_.size(); ++k)
      if (!Blanc(t_[k])) return true;
    return false;
  }

 private:
  static bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  std::string_view t_;
  size_t i_ = 0;
};

bool Lit_Entier(Curseur& c, int32_t& v) {
  std::string mot;
  return c.Mot(mot) && plateforme::Lit_Entier(mot, v);
}

bool Lit_Reel(Curseur& c, double& v) {
  std::string mot;
  return c.Mot(mot) && plateforme::Lit_Reel(mot, v);
}

// Reads the lines in order; false at the first failure, the values read before it kept.
// `incorrect` is set when a value converts but cannot be used (it is then not taken).
bool Lit_Lignes(Donnees& d, Curseur& c, bool& incorrect) {
  int32_t entier;
  double reel;
  if (!Lit_Entier(c, entier)) return false;
  c.Ligne_Suivante();
  if (!Lit_Entier(c, entier)) return false;
  if (entier >= Unite_Grade && entier <= Unite_Degre)
    d.UniteAngle = entier;
  else
    incorrect = true;
  c.Ligne_Suivante();
  if (!Lit_Entier(c, entier)) return false;
  if (entier >= 0 && entier <= 10)
    d.NbChiffres = entier;
  else
    incorrect = true;
  c.Ligne_Suivante();
  // The latitude and the refraction are held in 32 bits: a value beyond that range would
  // become infinite.
  if (!Lit_Reel(c, reel)) return false;
  if (std::isfinite(static_cast<float>(reel)))
    d.Latitude = static_cast<float>(reel);
  else
    incorrect = true;
  c.Ligne_Suivante();
  if (!Lit_Reel(c, reel)) return false;
  if (std::isfinite(static_cast<float>(reel)))
    d.CoefRefraction = static_cast<float>(reel);
  else
    incorrect = true;
  c.Ligne_Suivante();
  std::string nom;
  if (!c.Ligne(nom)) return false;
  d.NomCoordonnees = nom;
  if (!c.Ligne(nom)) return false;
  d.NomObservations = nom;
  if (!c.Ligne(nom)) return false;
  d.NomSortie = nom;
  if (c.Reste()) {
    double x, y, z;
    if (!Lit_Reel(c, x) || !Lit_Reel(c, y) || !Lit_Reel(c, z)) return false;
    d.Origine = {x, y, z};
    d.OrigineDonnee = true;
    c.Ligne_Suivante();
  }
  if (c.Reste()) {
    if (!Lit_Reel(c, reel)) return false;
    if (std::isfinite(reel) && reel > 0)
      d.Echelle = reel;
    else
      incorrect = true;
    c.Ligne_Suivante();
  }
  return true;
}

std::string Reel_32(float v) { return plateforme::Format_Exposant(v, 10, 2); }
std::string Reel_64(double v) { return plateforme::Format_Exposant(v, 17, 3); }

}  // namespace

void Initialise_Globales(Donnees& d, const std::function<const char*(const char*)>& variable) {
  d.NumIteration = 0;
  d.Simuler = false;
  d.OrigineDonnee = false;
  d.Origine[0] = d.Origine[1] = 0;

  // QLMLPP counts the two closing lines of a page. A value that does not convert, or that
  // leaves no room for a page's blocks, takes the default.
  int32_t lignes = Lignes_Par_Page_Defaut;
  const char* lpp = variable("QLMLPP");
  if (lpp && *lpp) {
    int32_t v;
    if (plateforme::Lit_Entier(lpp, v) && v >= 12) lignes = v;
  }
  d.LignesParPage = lignes - 2;

  const char* titre = variable("QLMTIT");
  d.Titre = titre ? titre : "";
  const int n = 40 - static_cast<int>(d.Titre.size() / 2);
  if (n > 0) d.Titre = std::string(n, '=') + d.Titre + std::string(n, '=');

  const char* cfg = variable("QLMCFG");
  d.NomChantier = cfg && *cfg ? cfg : "##quil##.cfg";
}

bool Ecrit_Config(Donnees& d) {
  std::string t;
  auto ligne = [&t](const std::string& s) {
    t += s;
    t += "\r\n";
  };
  ligne("1");
  ligne(plateforme::Format_Entier(d.UniteAngle));
  ligne(plateforme::Format_Entier(d.NbChiffres));
  ligne(Reel_32(d.Latitude));
  ligne(Reel_32(d.CoefRefraction));
  ligne(d.NomCoordonnees);
  ligne(d.NomObservations);
  ligne(d.NomSortie);
  if (d.OrigineDonnee) {
    std::string origine;
    for (double v : d.Origine) {
      if (std::signbit(v) && v != 0) origine += ' ';
      origine += Reel_64(v);
    }
    ligne(origine);
    ligne(Reel_64(d.Echelle));
  }
  return plateforme::Ecrit_Tout(plateforme::Resout_Nom(d.DossierCourant, d.NomChantier), t);
}

bool Lit_Config(Donnees& d, Interface_Quilom& ui) {
  std::string contenu;
  bool incorrect = false;
  // Through the line reader of every text file: CR LF, LF or a lone CR end a line.
  plateforme::Lecteur_Lignes fichier;
  bool lu = fichier.Ouvre(plateforme::Resout_Nom(d.DossierCourant, d.NomChantier));
  for (std::string ligne; lu && fichier.Lit_Ligne(ligne);) {
    contenu += ligne;
    contenu += '\n';
  }
  lu = lu && !fichier.Erreur();
  if (lu) {
    Curseur c(contenu);
    lu = Lit_Lignes(d, c, incorrect);
  }
  if (!lu || incorrect) ui.Boite_Message(rserreurconfig);
  return lu && !incorrect;
}
