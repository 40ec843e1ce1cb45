#include "Lecture_Zav.h"

#include <unordered_map>

#include "Angles.h"
#include "Cp1252.h"
#include "Fichiers.h"
#include "Formate.h"
#include "Messages_Zav.h"
#include "Nombres.h"
#include "Valeurs.h"

namespace zav {

namespace {

using plateforme::Formate;
using plateforme::Texte_Entier;

bool Blanc(char c) { return c == ' ' || c == '\t'; }
bool Blanc_Ou_Controle(char c) { return static_cast<unsigned char>(c) <= 32; }

// One reading of one kind of file: the main file and all its included files.
struct Lecture {
  Lecture(Donnees& donnees, Interface_Zav& interface) : d(donnees), ui(interface) {}
  Donnees& d;
  Interface_Zav& ui;
  int32_t ligne = 0;  // running count over the main file and every include
  plateforme::Pile_Fichiers pile;
  std::vector<std::string> champs;
  // Observations: the round last opened at each station, by name.
  std::unordered_map<std::string, int32_t> tour_de_station;

  void Rouge(const std::string& texte) { ui.Affiche(texte, zav::Rouge); }
  // The text of field `n` (1-based) of the current line.
  const std::string& Champ(int n) const { return champs[static_cast<size_t>(n) - 1]; }
};

bool Inclusion(const Lecture& l) { return l.champs.size() == 1 && l.champs[0][0] == '@'; }

// An included file: its name completed from the including file, taken against the folder
// of the coordinate file when it keeps a relative folder of its own.
void Nom_Fichier_Inclus(const Lecture& l, const std::string& inclusif, std::filesystem::path& chemin,
                        std::string& complet) {
  const std::string nom = Nom_Inclus(l.champs[0], inclusif);
  chemin = plateforme::Resout_Nom(l.d.DossierCalcul, nom);
  complet = chemin.lexically_normal().string();
}

// What tells the two kinds of file apart: the report of a file that cannot be opened, and
// the reading of a line that has fields and is not an include.
struct Sorte_Fichier {
  void (*ouverture_impossible)(Lecture& l, const std::string& complet);
  void (*ligne)(Lecture& l, const std::string& complet);
};

// Reads one file of the reading, its includes at their place.
void Lit_Fichier(Lecture& l, const std::filesystem::path& chemin, const std::string& complet, const Sorte_Fichier& sorte) {
  if (!l.pile.Entre_Fichier(chemin)) {
    l.Rouge(Formate(rsinclusioncyclique, {complet}));
    return;
  }
  plateforme::Lecteur_Lignes fichier;
  if (!fichier.Ouvre(chemin)) {
    l.pile.Sort_Fichier();
    sorte.ouverture_impossible(l, complet);
    return;
  }
  // A file read: no output of the program may replace it.
  l.d.Garde.Lit(chemin);
  std::string texte;
  while (!l.d.Fin_Programme) {
    if (!fichier.Lit_Ligne(texte)) {
      if (fichier.Erreur()) {
        ++l.ligne;
        l.Rouge(Formate(rserreurlecture, {plateforme::Partie_Fichier(complet), Texte_Entier(l.ligne)}));
      }
      break;
    }
    ++l.ligne;
    Decoupe_Champs(texte, l.champs);
    if (l.champs.empty()) continue;
    if (Inclusion(l)) {
      std::filesystem::path inclus;
      std::string nom;
      Nom_Fichier_Inclus(l, complet, inclus, nom);
      Lit_Fichier(l, inclus, nom, sorte);
    } else {
      sorte.ligne(l, complet);
    }
  }
  fichier.Ferme();
  l.pile.Sort_Fichier();
}

// ---------------------------------------------------------------------------
// Coordinates.

void Erreur_Champ_Point(Lecture& l, int champ) {
  l.Rouge(rserreurpoints + plateforme::Format_Entier(l.ligne, 6) + rschamp + plateforme::Cp1252_Vers_Utf8(l.Champ(champ)));
}

void Ligne_Point(Lecture& l) {
  Donnees& d = l.d;
  if (d.NbPoints() >= d.Limites.Points) {
    l.ui.Boite_Message(Formate(rstropdepoints, {plateforme::Cp1252_Vers_Utf8(l.Champ(2))}));
    d.Fin_Programme = true;
    return;
  }
  Type_Point_Approche p;
  p.Nom = Nom_Court(l.Champ(2));
  if (l.Champ(2).size() > Longueur_Nom) Erreur_Champ_Point(l, 2);
  l.ui.Ajoute_Depart(plateforme::Cp1252_Vers_Utf8(p.Nom));
  bool bon[5];
  double v[5];
  for (int k = 0; k < 5; ++k) {
    // A coordinate beyond any grid, or a standard deviation negative or beyond the size of
    // the coordinates, is as bad as a field that does not convert: written back, it would
    // carry the absurd number into the adjustment.
    bon[k] = plateforme::Lit_Reel(l.Champ(3 + k), v[k]) &&
             (k < 3 ? plateforme::Coordonnee_Valide(v[k]) : plateforme::Ecart_Type_Valide(v[k]));
    if (!bon[k]) Erreur_Champ_Point(l, 3 + k);
  }
  // A coordinate that does not convert is not known: the point may still be computed.
  p.PlaniConnue = bon[0] && bon[1];
  p.AltiConnue = bon[2];
  if (p.PlaniConnue) {
    p.X = v[0];
    p.Y = v[1];
  }
  if (p.AltiConnue) p.Z = v[2];
  p.Statut = p.PlaniConnue && p.AltiConnue ? Statut_Fichier : Statut_Inconnu;
  p.Contrainte = p.PlaniConnue ? (p.AltiConnue ? Contrainte_XYZ : Contrainte_XY)
                               : (p.AltiConnue ? Contrainte_Z : Contrainte_Libre);
  p.SigmaPlani = bon[3] ? v[3] : 0.001;
  p.SigmaAlti = bon[4] ? v[4] : 0.001;
  const int32_t numero = d.Points.Ajoute(p);
  d.PremierDuNom.emplace(p.Nom, numero);
}

const Sorte_Fichier Fichier_Coordonnees = {
    [](Lecture& l, const std::string& complet) {
      const std::string texte = Formate(rsouverturecoord, {complet});
      l.Rouge(texte);
      if (l.d.FichierListing.Ouvert()) l.d.FichierListing.Ecrit_Ligne(plateforme::Utf8_Vers_Cp1252(texte));
    },
    [](Lecture& l, const std::string&) {
      if (l.champs.size() == 7)
        Ligne_Point(l);
      else
        l.Rouge(rserreurpoints + plateforme::Format_Entier(l.ligne, 6) + rsligneincomplete);
    }};

// ---------------------------------------------------------------------------
// Observations.

struct Ligne_Mesure {
  int32_t code = 0;
  std::string station, vise;
  double valeur = 0, hauteur_station = 0, hauteur_vise = 0;
  bool valeurs_bonnes = true;  // the value and the heights converted
};

void Erreur_Champ_Mesure(Lecture& l, const std::string& complet, int champ) {
  l.Rouge(Formate(rserreurchampmesure,
                  {plateforme::Partie_Fichier(complet), Texte_Entier(l.ligne), plateforme::Cp1252_Vers_Utf8(l.Champ(champ))}));
}

void Trop_De_Mesures(Lecture& l) {
  l.ui.Boite_Message(Formate(rstropdobservations, {Texte_Entier(l.ligne)}));
  l.d.Fin_Programme = true;
}

// Counts one more record of a table whose limit is `limite`; false (the program ends)
// when the table is full.
bool Place(Lecture& l, int32_t nombre, int32_t limite) {
  if (nombre < limite) return true;
  Trop_De_Mesures(l);
  return false;
}

// The value of a measure line of code `code` is one of its kind: a distance between two
// points (codes 1 to 3) is above 0, as a negative one would put the target on the other side
// of its station, and 0 is no measure (code 9 ties two positions); a height difference is a
// length; an angle, once in radians, keeps the digits of a direction. The value of code 9
// and of the codes that store nothing is not used.
bool Valeur_Plausible(const Donnees& d, int32_t code, double v) {
  switch (code) {
    case 1:
    case 2:
    case 3:
      return plateforme::Distance_Valide(v) && v > 0;
    case 4:
      return plateforme::Longueur_Valide(v);
    case 5:
    case 6:
    case 7:
    case 8:
      return plateforme::Angle_Valide(Convertit_Angle(v, true, d.UniteAngle));
    default:
      return true;
  }
}

void Ligne_Observation(Lecture& l, const std::string& complet) {
  Donnees& d = l.d;
  Ligne_Mesure m;
  if (!plateforme::Lit_Entier(l.Champ(1), m.code)) {
    Erreur_Champ_Mesure(l, complet, 1);
    m.code = 0;  // nothing is stored; the points are still created
  }
  m.station = Nom_Court(l.Champ(2));
  if (l.Champ(2).size() > Longueur_Nom) Erreur_Champ_Mesure(l, complet, 2);
  m.vise = Nom_Court(l.Champ(3));
  if (l.Champ(3).size() > Longueur_Nom) Erreur_Champ_Mesure(l, complet, 3);
  if (!plateforme::Lit_Reel(l.Champ(4), m.valeur) || !Valeur_Plausible(l.d, m.code, m.valeur)) {
    Erreur_Champ_Mesure(l, complet, 4);
    m.valeurs_bonnes = false;
  }
  double sigma;
  if (!plateforme::Lit_Reel(l.Champ(5), sigma)) Erreur_Champ_Mesure(l, complet, 5);
  const int hs = l.champs.size() == 7 ? 6 : 7;
  for (auto [champ, valeur] : {std::pair{hs, &m.hauteur_station}, std::pair{hs + 1, &m.hauteur_vise}}) {
    if (!plateforme::Lit_Reel(l.Champ(champ), *valeur) || !plateforme::Longueur_Valide(*valeur)) {
      Erreur_Champ_Mesure(l, complet, champ);
      m.valeurs_bonnes = false;
    }
  }

  // A reference direction opens its round, also when its value is bad, so that the next
  // directions of the station are not taken as having no reference.
  if (m.code == 7) {
    if (!Place(l, d.NbTours(), d.Limites.Tours)) return;
    l.tour_de_station[m.station] = d.Tours.Ajoute(Type_Orientation{});
  }
  const int32_t station = Ajoute_Point(d, l.ui, m.station);
  if (station == 0) return;
  const int32_t vise = Ajoute_Point(d, l.ui, m.vise);
  if (vise == 0) return;
  if (!m.valeurs_bonnes) return;

  const int32_t limite = d.Limites.Observations;
  switch (m.code) {
    case 1:
    case 2:
    case 3:
      if (!Place(l, d.NbDistances(), limite)) return;
      d.Distances.Ajoute({station, vise, m.valeur, m.hauteur_station, m.hauteur_vise, m.code == 2});
      break;
    case 4:
      if (!Place(l, d.NbDenivelees(), limite)) return;
      d.Denivelees.Ajoute({station, vise, m.valeur});
      break;
    case 5:
    case 7: {
      // A direction joins the round last opened at its own station: rounds of several
      // stations may interleave in a file.
      int32_t tour = 0;
      auto t = l.tour_de_station.find(m.station);
      if (t != l.tour_de_station.end())
        tour = t->second;
      else
        l.Rouge(Formate(rsazimutsansreference, {Texte_Entier(l.ligne)}));
      if (!Place(l, d.NbAzimuts(), limite)) return;
      d.Azimuts.Ajoute({station, vise, m.valeur, tour});
      break;
    }
    case 6:
      if (!Place(l, d.NbZenithales(), limite)) return;
      d.Zenithales.Ajoute({station, vise, m.valeur, m.hauteur_station, m.hauteur_vise});
      break;
    case 8:
      if (!Place(l, d.NbGisements(), limite)) return;
      d.Gisements.Ajoute({station, vise, m.valeur});
      break;
    case 9:
      // The two points share their planimetric position.
      if (!Place(l, d.NbDistances(), limite)) return;
      d.Distances.Ajoute({station, vise, 0.0, 0.0, 0.0, true});
      if (!Place(l, d.NbGisements(), limite)) return;
      d.Gisements.Ajoute({station, vise, 0.0});
      break;
    default:
      break;  // no measure of this program
  }
}

const Sorte_Fichier Fichier_Observations = {
    [](Lecture& l, const std::string& complet) { l.Rouge(Formate(rsouvertureobs, {complet})); },
    [](Lecture& l, const std::string& complet) {
      if (l.champs.size() >= 7)
        Ligne_Observation(l, complet);
      else
        l.Rouge(rserreurobs + plateforme::Format_Entier(l.ligne, 6) + rsligneincomplete);
    }};

std::string Ligne_Compte(const char* libelle, int32_t n) { return libelle + plateforme::Format_Entier(n, 6); }

}  // namespace

void Decoupe_Champs(std::string_view ligne, std::vector<std::string>& champs) {
  champs.clear();
  size_t debut = 0, fin = ligne.size();
  while (debut < fin && Blanc_Ou_Controle(ligne[debut])) ++debut;
  while (fin > debut && Blanc_Ou_Controle(ligne[fin - 1])) --fin;
  if (debut == fin || ligne[debut] == '*') return;
  size_t i = debut;
  while (i < fin) {
    while (i < fin && Blanc(ligne[i])) ++i;
    const size_t j = i;
    while (i < fin && !Blanc(ligne[i])) ++i;
    if (i > j) champs.emplace_back(ligne.substr(j, i - j));
  }
}

std::string Nom_Inclus(std::string_view champ, std::string_view inclusif) {
  std::string n(champ.substr(champ.empty() || champ[0] != '@' ? 0 : 1));
  for (char& c : n)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  std::string dossier = plateforme::Partie_Dossier(n);
  std::string extension = plateforme::Extension(n);
  std::string nom = plateforme::Partie_Fichier(plateforme::Sans_Extension(n));
  if (dossier.empty()) dossier = plateforme::Partie_Dossier(inclusif);
  if (nom.empty()) nom = plateforme::Partie_Fichier(plateforme::Sans_Extension(inclusif));
  if (extension.empty()) extension = plateforme::Extension(inclusif);
  return dossier + "\\" + nom + extension;
}

int32_t Ajoute_Point(Donnees& d, Interface_Zav& ui, const std::string& nom) {
  const std::string court = Nom_Court(nom);
  auto p = d.PremierDuNom.find(court);
  if (p != d.PremierDuNom.end()) return p->second;
  if (d.NbPoints() >= d.Limites.Points) {
    ui.Boite_Message(Formate(rstropdepoints, {Texte_Entier(d.Limites.Points + 1LL)}));
    d.Fin_Programme = true;
    return 0;
  }
  Type_Point_Approche point;
  point.Nom = court;
  const int32_t numero = d.Points.Ajoute(point);
  d.PremierDuNom.emplace(court, numero);
  return numero;
}

void Lit_Coordonnees(Donnees& d, Interface_Zav& ui) {
  d.Points.Efface();
  d.PremierDuNom.clear();
  Lecture l(d, ui);
  const std::filesystem::path chemin = plateforme::Resout_Nom(d.DossierCourant, d.NomCoordonnees);
  Lit_Fichier(l, chemin, chemin.lexically_normal().string(), Fichier_Coordonnees);
  if (d.Fin_Programme) return;
  ui.Affiche(Ligne_Compte("Nombre de points connus : ", d.NbPoints()), Noir);
}

void Lit_Observations(Donnees& d, Interface_Zav& ui) {
  d.Tours.Efface();
  d.Distances.Efface();
  d.Azimuts.Efface();
  d.Zenithales.Efface();
  d.Gisements.Efface();
  d.Denivelees.Efface();
  Lecture l(d, ui);
  const std::filesystem::path chemin = plateforme::Resout_Nom(d.DossierCourant, d.NomObservations);
  Lit_Fichier(l, chemin, chemin.lexically_normal().string(), Fichier_Observations);
}

void Ecrit_Comptes(Donnees& d, Interface_Zav& ui) {
  ui.Affiche(Ligne_Compte("Nombre total de points  : ", d.NbPoints()), Noir);
  ui.Affiche(Ligne_Compte("Nombre d'azimuts        : ", d.NbAzimuts()), Noir);
  ui.Affiche(Ligne_Compte("Nombre de zénithales    : ", d.NbZenithales()), Noir);
  ui.Affiche(Ligne_Compte("Nombre de distances     : ", d.NbDistances()), Noir);
  ui.Affiche(Ligne_Compte("Nombre de dénivellées   : ", d.NbDenivelees()), Noir);
  ui.Affiche(Ligne_Compte("Nombre de gisements     : ", d.NbGisements()), Noir);
  ui.Affiche(Ligne_Compte("Nombre de tours         : ", d.NbTours()), Noir);
}

}  // namespace zav
