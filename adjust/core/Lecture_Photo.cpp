#include "Lecture_Photo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "Fichiers.h"
#include "Lecture_Champs.h"
#include "MessagesQuil.h"
#include "Nombres.h"
#include "Preparation.h"
#include "Utilitaires.h"

namespace {

// "%8d" models of the listing: the text before the place holder, then the number.
std::string Avec_Nombre(const char* modele, int32_t n) {
  std::string m(modele);
  m.resize(m.size() - 3);
  return m + plateforme::Format_Entier(n, 8);
}

std::string Sans_Blancs(std::string_view t) {
  size_t debut = 0, fin = t.size();
  while (debut < fin && static_cast<unsigned char>(t[debut]) <= 32) ++debut;
  while (fin > debut && static_cast<unsigned char>(t[fin - 1]) <= 32) --fin;
  return std::string(t.substr(debut, fin - debut));
}

// The next line of `f` with at least `minimum` fields (shorter lines passed over); false at
// the end of the file.
bool Ligne_Au_Moins(Fichier_Texte& f, int32_t minimum) {
  while (f.Ligne_Suivante())
    if (f.Nombre() >= minimum) return true;
  return false;
}

// ---------------------------------------------------------------------------
// .apx file.

// Reads lines of the .apx file until one holds `minimum` fields or more (exactly
// `minimum` when `exact`): a line of any other non-zero count is a read error when
// `exact`, passed over otherwise. The end of the file after such a line, or before it, is
// a read error and ends the block.
bool Ligne_Apx(Donnees& d, Fichier_Texte& f, int32_t minimum, bool exact) {
  for (;;) {
    if (!f.Ligne_Suivante()) {
      Erreur_Lecture(d, f.Nom(), f.Numero() + 1, 0);
      return false;
    }
    if (f.Fin()) {
      Erreur_Lecture(d, f.Nom(), f.Numero(), 0);
      return false;
    }
    const int32_t n = f.Nombre();
    if (n == 0) continue;
    if (exact ? n == minimum : n >= minimum) return true;
    if (exact) Erreur_Lecture(d, f.Nom(), f.Numero(), 0);
  }
}

// The point named by field 1 of the current line: found, or added as a free point from
// fields `premier` to `premier + 2`. 0 when the point table is full (reported).
int32_t Point_Apx(Donnees& d, const Fichier_Texte& f, int32_t premier) {
  int32_t position;
  if (Cherche_Point(d, d.NbPoints(), d.Champs[0], position)) return d.IndexNoms[static_cast<size_t>(position) - 1];
  if (d.NbPoints() >= d.CapacitePoints) {
    Ecrit_Message(d, rstropdepoints);
    d.ErreurDonnees = true;
    return 0;
  }
  Type_Point p;
  p.Nom = Nom_Court(d.Champs[0]);
  Reel_Ou_Erreur(d, f.Nom(), f.Numero(), premier, p.X);
  Reel_Ou_Erreur(d, f.Nom(), f.Numero(), premier + 1, p.Y);
  Reel_Ou_Erreur(d, f.Nom(), f.Numero(), premier + 2, p.Z);
  const int32_t numero = d.NbPoints() + 1;
  Insere_Nom(d, d.NbPoints(), position, numero);
  d.Points.Ajoute(p);
  if (d.ListingComplet) Liste_Point(d, d.Points[numero]);
  return numero;
}

// The nine elements of a rotation, row by row, from the numbers of the lines that follow
// (a number that does not convert counts as 0). False when the file ends before them.
bool Rotation_Apx(Donnees& d, Fichier_Texte& f, std::array<double, 9>& R) {
  for (double& r : R) {
    std::string champ;
    if (!f.Champ_Suivant(champ)) {
      Erreur_Lecture(d, f.Nom(), f.Numero() + 1, 0);
      return false;
    }
    if (!plateforme::Lit_Reel(champ, r)) r = 0;
  }
  f.Saute_Reste();
  return true;
}

void Lit_Apx(Donnees& d, Fichier_Texte& A, const std::string& mesures) {
  int32_t P;
  if (!A.Entier_Nu(P)) return;
  d.FichierListing.Ecrit_Ligne("@ " + A.Nom() + " " + Avec_Nombre(rsnombrepoints, P));
  d.FichierListing.Ecrit_Ligne("@ " + mesures);

  // Points: a point already known keeps its values.
  for (int32_t i = 0; i < P; ++i) {
    if (!Ligne_Apx(d, A, 4, true)) return;
    if (Point_Apx(d, A, 2) == 0) return;
  }
  if (d.ErreurDonnees) {
    Ecrit_Message(d, rserreurfatale);
    return;
  }

  // Images, each followed by its rotation.
  const int32_t premiere = d.NbCliches() + 1;
  int32_t M;
  if (!A.Entier_Nu(M)) return;
  d.FichierListing.Ecrit_Ligne("@ " + A.Nom() + " " + Avec_Nombre(rsnombreimages, M));
  bool lignes_capteurs = false;
  for (int32_t j = 0; j < M; ++j) {
    if (!Ligne_Apx(d, A, 5, false)) return;
    const int32_t n = A.Nombre();
    const int32_t station = Point_Apx(d, A, 2);
    if (station == 0) return;
    if (d.NbCliches() >= d.CapaciteCliches) {
      Ecrit_Message(d, rstropdecliches);
      d.ErreurDonnees = true;
      return;
    }
    Type_Cliche c;
    c.Station = station;
    c.FichierMesures = mesures;
    c.DepuisApx = true;
    c.Nom = Nom_Court(d.Champs[4]);
    c.Entier = 1;
    c.SigmaImage = d.SigmaImageBloc;
    c.Capteur = -1;
    if (n >= 6) c.Libelle = d.Champs[5];
    const int32_t champ_entier = n == 8 ? 8 : (n >= 7 ? 7 : 0);
    if (champ_entier > 0 && !Entier_Champ(d, champ_entier, c.Entier)) {
      c.Entier = 1;
      Erreur_Lecture(d, A.Nom(), A.Numero(), champ_entier);
    }
    if (n == 8) {
      const std::string capteur = Nom_Capteur(d, d.Champs[6]);
      c.Capteur = Capteur_De(d, capteur, capteur);
    } else {
      lignes_capteurs = true;
    }
    if (!Rotation_Apx(d, A, c.Rotation)) return;
    d.Cliches.Ajoute(c);
  }
  const int32_t derniere = d.NbCliches();

  // Sensors named by image name, when an image line named none.
  if (!lignes_capteurs) return;
  int32_t S;
  if (!A.Entier_Nu(S)) return;
  for (int32_t k = 0; k < S; ++k) {
    if (!Ligne_Au_Moins(A, 3)) {
      Erreur_Lecture(d, A.Nom(), A.Numero() + 1, 0);
      return;
    }
    const std::string nom = Nom_Court(d.Champs[0]);
    const std::string capteur = Nom_Capteur(d, d.Champs[2]);
    const int32_t position = Capteur_De(d, capteur, capteur);
    if (position < 1) continue;
    for (int32_t i = premiere; i <= derniere; ++i)
      if (d.Cliches[i].Nom == nom) d.Cliches[i].Capteur = position;
  }
}

// ---------------------------------------------------------------------------
// Image measures.

// What the reading of one image's measures shares with the others.
struct Etat_Mesures {
  // The block measure files, each read once and cut into its sections.
  struct Section {
    int32_t Ligne = 0;  // the line that opens it
    std::string Entete;  // its first field
    std::vector<std::pair<int32_t, std::string>> Lignes;  // the lines that follow, up to "-1"
  };
  struct Fichier_Sections {
    bool Lu = false;
    std::vector<Section> Sections;
  };
  std::map<std::string, std::unique_ptr<Fichier_Sections>> Blocs;
  bool Plein_Signale = false;  // the measure table is full, and was reported
};

bool Fin_De_Section(const Donnees& d) { return d.Champs.size() == 1 && d.Champs[0] == "-1"; }

// The sections of a block measure file: each opened by the first line after the previous
// section that holds a field, and closed by a line of the single field "-1".
Etat_Mesures::Fichier_Sections& Sections_Bloc(Donnees& d, Etat_Mesures& e, const std::string& nom) {
  auto& place = e.Blocs[nom];
  if (place) return *place;
  place = std::make_unique<Etat_Mesures::Fichier_Sections>();
  Fichier_Texte f(d, nom);
  if (!f.Ouvre()) return *place;
  place->Lu = true;
  Etat_Mesures::Section* courante = nullptr;
  while (f.Ligne_Suivante()) {
    if (!courante) {
      if (f.Nombre() == 0) continue;
      place->Sections.push_back({f.Numero(), d.Champs[0], {}});
      courante = &place->Sections.back();
    } else if (Fin_De_Section(d)) {
      courante = nullptr;
    } else {
      courante->Lignes.emplace_back(f.Numero(), d.Ligne);
    }
  }
  f.Ferme();
  return *place;
}

// One measure line of image `c` (its point name already taken from field 1): steps of
// the lookup, the coordinates and the storage. False when the table is full.
bool Mesure_Photo(Donnees& d, Etat_Mesures& e, const Type_Cliche& c, const std::string& nom, bool actif,
                  int32_t ligne) {
  const int32_t point = Numero_Point(d, nom);
  if (point == 0) {
    Ecrit_Message(d, Formate(rsviseinconnue, {nom}));
    return true;
  }
  if (point == c.Station) {
    Ecrit_Message(d, Formate(rsstationviseconfondus, {nom}));
    return true;
  }
  Type_Mesure_Photo m;
  m.Station = c.Station;
  m.Point = point;
  m.Actif = actif;
  Reel32_Ou_Erreur(d, c.FichierMesures, ligne, 2, m.X);
  Reel32_Ou_Erreur(d, c.FichierMesures, ligne, 3, m.Y);
  if (d.NbMesuresPhoto() >= d.CapaciteMesuresPhoto) {
    if (!e.Plein_Signale) Ecrit_Message(d, rstropdemesures);
    e.Plein_Signale = true;
    d.ErreurDonnees = true;
    return false;
  }
  d.MesuresPhoto.Ajoute(m);
  return true;
}

// First form: the section of the image's station in the block's measure file.
void Mesures_Bloc(Donnees& d, Etat_Mesures& e, const Type_Cliche& c) {
  const Etat_Mesures::Fichier_Sections& fichier = Sections_Bloc(d, e, c.FichierMesures);
  const std::string& station = d.Points[c.Station].Nom;
  for (const Etat_Mesures::Section& s : fichier.Sections) {
    if (Nom_Court(s.Entete) != station) continue;
    for (const auto& [numero, texte] : s.Lignes) {
      if (d.ErreurDonnees) return;
      int32_t n;
      Decoupe_Champs(texte, d.Champs, n);
      if (n < 3) continue;
      // A '-' in the name marks the measure inactive: -P12 is point P12, inactive.
      std::string nom = d.Champs[0];
      const size_t tiret = nom.find('-');
      if (tiret != std::string::npos) {
        nom[tiret] = ' ';
        nom = Sans_Blancs(nom);
      }
      if (!Mesure_Photo(d, e, c, nom, tiret == std::string::npos, numero)) return;
    }
    return;  // the first section of the station is the image's
  }
}

// Second form: the sensor file, the standard deviation of the image coordinates, then the
// measures.
void Mesures_Cliche_Declare(Donnees& d, Etat_Mesures& e, Type_Cliche& c) {
  Fichier_Texte f(d, c.FichierMesures);
  if (!f.Ouvre()) return;
  std::string texte;
  auto ligne_non_vide = [&]() {
    while (f.Ligne_Suivante()) {
      texte = Sans_Blancs(d.Ligne);
      if (!texte.empty()) return true;
    }
    return false;
  };
  if (ligne_non_vide()) {
    const std::string capteur = Nom_Capteur(d, texte);
    c.Capteur = Capteur_De(d, capteur, c.FichierMesures);
    if (!d.ErreurDonnees) {
      if (!ligne_non_vide()) {
        // A file that ends before its standard deviation would give its image no weight.
        Erreur_Lecture(d, c.FichierMesures, f.Numero() + 1, 0);
      } else {
        // The whole line is one number; a standard deviation that is not above 0 would
        // give every measure of the image no weight.
        d.Champs.assign(1, texte);
        double sigma;
        if (plateforme::Lit_Reel(texte, sigma) && sigma > 0 && std::isfinite(static_cast<float>(sigma)))
          c.SigmaImage = static_cast<float>(sigma);
        else
          Erreur_Lecture(d, c.FichierMesures, f.Numero(), 1);
        while (!d.ErreurDonnees && f.Ligne_Suivante()) {
          if (f.Nombre() < 3) continue;
          if (!Mesure_Photo(d, e, c, d.Champs[0], true, f.Numero())) break;
        }
      }
    }
  }
  f.Ferme();
}

void Mesures_Cliche(Donnees& d, Etat_Mesures& e, int32_t i) {
  // Only this image's errors count below; the flag is given back afterwards.
  const bool avant = d.ErreurDonnees;
  d.ErreurDonnees = false;
  Type_Cliche& c = d.Cliches[i];
  c.PremiereMesure = d.NbMesuresPhoto() + 1;
  if (c.DepuisApx)
    Mesures_Bloc(d, e, c);
  else
    Mesures_Cliche_Declare(d, e, c);
  c.DerniereMesure = d.NbMesuresPhoto();
  d.ErreurDonnees = avant || d.ErreurDonnees;
}

}  // namespace

std::string Nom_Capteur(const Donnees& d, const std::string& nom) {
  return plateforme::Nom_Complet(d.DossierCourant, Nom_Inclus(nom, ""));
}

void Lit_Fichier_Apx(Donnees& d, const std::string& apx, const std::string& mesures) {
  Fichier_Texte A(d, apx);
  if (!A.Ouvre()) return;
  Lit_Apx(d, A, mesures);
  A.Ferme();
}

void Lit_Capteur(Donnees& d, const std::string& fichier) {
  Fichier_Texte f(d, fichier);
  if (!f.Ouvre()) {
    d.ErreurDonnees = true;
    return;
  }
  Type_Capteur c;
  c.Fichier = fichier;
  auto tronque = [&]() {
    Erreur_Lecture(d, fichier, f.Numero() + 1, 0);
    f.Ferme();
  };
  // Principal point and distance, the distortion centre; six numbers: to be calibrated.
  if (!Ligne_Au_Moins(f, 3)) return tronque();
  Reel32_Ou_Erreur(d, fichier, f.Numero(), 1, c.PointPrincipalX);
  Reel32_Ou_Erreur(d, fichier, f.Numero(), 2, c.PointPrincipalY);
  // Without a principal distance no image point can be formed.
  if (!Reel32_Champ(d, 3, c.Focale) || c.Focale == 0) Erreur_Lecture(d, fichier, f.Numero(), 3);
  if (f.Nombre() >= 5) {
    Reel32_Ou_Erreur(d, fichier, f.Numero(), 4, c.CentreDistorsionX);
    Reel32_Ou_Erreur(d, fichier, f.Numero(), 5, c.CentreDistorsionY);
  }
  c.Calibre = f.Nombre() == 6;
  // Radial distortion.
  if (!Ligne_Au_Moins(f, 3)) return tronque();
  Reel32_Ou_Erreur(d, fichier, f.Numero(), 1, c.R2);
  Reel32_Ou_Erreur(d, fichier, f.Numero(), 2, c.R4);
  Reel32_Ou_Erreur(d, fichier, f.Numero(), 3, c.R6);
  // Pairs of numbers that are read and not used.
  int32_t paires;
  if (!f.Entier_Nu(paires)) return f.Ferme();
  if (paires < 0) {
    Erreur_Lecture(d, fichier, f.Numero(), 0);
    return f.Ferme();
  }
  for (int32_t k = 0; k < paires; ++k) {
    for (int j = 0; j < 2; ++j) {
      std::string champ;
      double v;
      if (!f.Champ_Suivant(champ)) return tronque();
      if (!plateforme::Lit_Reel(champ, v)) {
        Erreur_Lecture(d, fichier, f.Numero(), 0);
        return f.Ferme();
      }
    }
    f.Saute_Reste();
  }
  // The frame: two integers (after two zeros) or four.
  if (!Ligne_Au_Moins(f, 2)) return tronque();
  const int32_t n = f.Nombre();
  if (n == 3) {
    Erreur_Lecture(d, fichier, f.Numero(), 0);
  } else {
    const int32_t lus = n == 2 ? 2 : 4;
    for (int32_t k = 1; k <= lus; ++k) {
      int32_t v = 0;
      if (!Entier_Champ(d, k, v)) Erreur_Lecture(d, fichier, f.Numero(), k);
      c.Cadre[static_cast<size_t>(4 - lus + k - 1)] = v;
    }
  }
  f.Ferme();
  if (d.NbCapteurs() >= d.CapaciteCapteurs) {
    Ecrit_Message(d, rstropdecapteurs);
    d.ErreurDonnees = true;
    return;
  }
  d.Capteurs.Ajoute(c);
  if (c.Calibre) ++d.NbCapteursCalibres;
  d.NomsCapteurs[static_cast<size_t>(d.NbCapteurs())] = fichier;
}

int32_t Capteur_De(Donnees& d, const std::string& fichier, const std::string& nom_message) {
  int32_t position;
  if (Cherche_Capteur(d, d.NbCapteurs(), fichier, position)) return position;
  const bool avant = d.ErreurDonnees;
  d.ErreurDonnees = false;
  Lit_Capteur(d, fichier);
  const bool echec = d.ErreurDonnees;
  d.ErreurDonnees = avant || echec;
  if (echec) {
    Ecrit_Message(d, Formate(rscapteurnondefini, {nom_message}));
    return -1;
  }
  return d.NbCapteurs();
}

void Lit_Mesures_Photo(Donnees& d) {
  if (d.NbCliches() == 0) return;
  Etat_Mesures e;
  for (int32_t i = 1; i <= d.NbCliches(); ++i) Mesures_Cliche(d, e, i);
  d.MesuresPhoto.Ajuste();
  d.Capteurs.Ajuste();
  // The equations of an image need its sensor.
  for (const Type_Cliche& c : d.Cliches) {
    if (c.Capteur >= 1 && c.Capteur <= d.NbCapteurs()) continue;
    Ecrit_Message(d, Formate(rsclichesanscapteur, {c.DepuisApx ? c.Nom : c.FichierMesures, d.Points[c.Station].Nom}));
    d.ErreurDonnees = true;
  }
}

void Lit_Mesures_Cliche(Donnees& d, int32_t cliche) {
  Etat_Mesures e;
  Mesures_Cliche(d, e, cliche);
}
