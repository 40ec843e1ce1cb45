#include "Chantier.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Fichiers.h"
#include "MessagesQuil.h"
#include "Nombres.h"
#include "Projet.h"

namespace {

constexpr int32_t Lignes_Par_Page_Defaut = 64;

// Takes the lines read in order, each with the adjustment's rules; false when they stopped
// at a value that could not be read, the values read before it kept. `incorrect` is set when
// a value converts but cannot be used (it is then not taken).
bool Lit_Lignes(Donnees& d, plateforme::Curseur_Projet& c, bool& incorrect) {
  plateforme::Lignes_Projet l;
  const bool lu = plateforme::Lit_Lignes_Projet(c, l, false);
  if (l.Lues >= 2) {
    if (l.UniteAngle >= Unite_Grade && l.UniteAngle <= Unite_Degre)
      d.UniteAngle = l.UniteAngle;
    else
      incorrect = true;
  }
  if (l.Lues >= 3) {
    if (l.NbChiffres >= 0 && l.NbChiffres <= 10)
      d.NbChiffres = l.NbChiffres;
    else
      incorrect = true;
  }
  // The latitude and the refraction are held in 32 bits: a value beyond that range would
  // become infinite.
  if (l.Lues >= 4) {
    if (std::isfinite(static_cast<float>(l.Latitude)))
      d.Latitude = static_cast<float>(l.Latitude);
    else
      incorrect = true;
  }
  if (l.Lues >= 5) {
    if (std::isfinite(static_cast<float>(l.CoefRefraction)))
      d.CoefRefraction = static_cast<float>(l.CoefRefraction);
    else
      incorrect = true;
  }
  if (l.Lues >= 6) d.NomCoordonnees = l.NomCoordonnees;
  if (l.Lues >= 7) d.NomObservations = l.NomObservations;
  if (l.Lues >= 8) d.NomSortie = l.NomSortie;
  if (!lu) return false;
  if (l.Origine_Presente) {
    d.Origine = {l.Origine[0], l.Origine[1], l.Origine[2]};
    d.OrigineDonnee = true;
  }
  // Without line 10 (a project of nine lines, as the approximate-coordinates program
  // writes one) the scale is 1, whatever the project opened before had.
  if (c.Reste()) {
    double reel;
    if (!c.Reel(reel)) return false;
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
  // Centred by its characters, not its bytes: the title is UTF-8 ("é" takes two bytes).
  const auto caracteres = std::count_if(d.Titre.begin(), d.Titre.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  const int n = 40 - static_cast<int>(caracteres / 2);
  if (n > 0) d.Titre = std::string(n, '=') + d.Titre + std::string(n, '=');

  const char* cfg = variable("QLMCFG");
  d.NomChantier = cfg && *cfg ? cfg : "##quil##.cfg";
}

void Origine_Automatique(Donnees& d) {
  d.OrigineDonnee = false;
  d.Origine = {0, 0, 0};
  d.Echelle = 1;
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
  // What the project does not give (no line 9, a line that cannot be read before it or in
  // it, a file that cannot be read) is the origin computed from the points at scale 1: a
  // project never runs with the origin and the scale of the project opened before it.
  Origine_Automatique(d);
  if (lu) {
    plateforme::Curseur_Projet c(contenu);
    lu = Lit_Lignes(d, c, incorrect);
  }
  if (!lu || incorrect) ui.Boite_Message(rserreurconfig);
  return lu && !incorrect;
}
