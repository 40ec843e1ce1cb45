// The tables, settings and names of the approximate-coordinates program. One object holds
// them all; every function of the program receives it, and tests build fresh ones.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Fichiers.h"
#include "Garde_Sorties.h"
#include "Tableau.h"

namespace zav {

using plateforme::Tableau;

// Point names hold at most 8 significant bytes, compared byte by byte.
inline constexpr size_t Longueur_Nom = 8;

// Statut of a point.
enum : int32_t { Statut_Inconnu = 0, Statut_Calcule = 1, Statut_Fichier = 9 };

// What the coordinate file gave of a point, as the adjustment program's constraint code that
// the ".new" hands on: nothing, X, Y and Z, X and Y, Z.
enum : int32_t { Contrainte_Libre = 0, Contrainte_XYZ = 1, Contrainte_XY = 2, Contrainte_Z = 3 };

// Colours of the account.
enum : int32_t { Noir = 0, Rouge = 1, Vert = 2 };

// What the tables hold for "Terminer": nothing yet, the data of the last "Initialisation",
// or nothing since they were dropped (a refused "Initialisation", a project opened or
// created).
enum class Etat_Donnees { Vides, Chargees, Abandonnees };

// The kinds of the outputs of an "Initialisation", for its guard.
enum Sorte_Sortie : plateforme::Garde_Sorties::Sorte { Sortie_Projet = 1, Sortie_Listing, Sortie_New };

struct Type_Point_Approche {
  std::string Nom;
  double X = 0, Y = 0, Z = 0;
  int32_t Statut = Statut_Inconnu;
  bool PlaniConnue = false;
  bool AltiConnue = false;
  double SigmaPlani = 0, SigmaAlti = 0;
  int32_t Contrainte = Contrainte_Libre;  // the parts given by the coordinate file
};

struct Type_Distance {
  int32_t Station = 0, Vise = 0;
  double Valeur = 0, HauteurStation = 0, HauteurVise = 0;
  bool Horizontale = false;
};

struct Type_Azimut {
  int32_t Station = 0, Vise = 0;
  double Valeur = 0;  // the project's angle unit as read, radians once converted
  int32_t Tour = 0;   // round number, 0 for none
};

struct Type_Zenithale {
  int32_t Station = 0, Vise = 0;
  double Valeur = 0, HauteurStation = 0, HauteurVise = 0;
};

struct Type_Denivelee {
  int32_t Station = 0, Vise = 0;
  double Valeur = 0;
};

struct Type_Gisement {
  int32_t Station = 0, Vise = 0;
  double Valeur = 0;
};

struct Type_Orientation {
  double Orientation = -1.0;  // bearing of a sight less its direction reading, radians
  bool Connue = false;
};

// One ordered station-to-target pair and what is known about it.
struct Type_Visee {
  int32_t Station = 0, Vise = 0;
  int32_t NumDistance = 0, NumAzimut = 0, NumZenithale = 0;
  int32_t NumDenivelee = 0;  // the height difference observed on this pair, for its deviation
  double Gisement = -1.0;
  double DistanceHorizontale = -1.0;
  double Denivelee = -1.0;  // Z of the target less Z of the station
  bool GisementConnu = false, DistanceConnue = false, DeniveleeConnue = false;
};

// The sights of one point: positions in ListeVise (sights aiming at it) and ListeStation
// (sights from it). A range is empty when its first position is 0.
struct Type_Index_Point {
  int32_t Point = 0;
  int32_t DebutVise = 0, FinVise = 0;
  int32_t DebutStation = 0, FinStation = 0;
};

struct Type_Determination {
  int32_t Reference = 0, Point = 0, Niveau = 0, Methode = 0;
};

struct Type_Niveau {
  bool Echec = false, Trouve = false;
  int32_t Nombre = 0;
};

// The marks of the propagation. A sweep of the rules gives nothing new on a sight whose
// inputs (its values, its two points, its round) are as they were at its last visit, and a
// sharing nothing new between sights that all know or all ignore each value: the marks name
// the sights whose inputs changed since their last visit and the couples of points one of
// whose sights learnt a value, so that each sweep and each sharing visits only those, and
// finds all that sweeping everything would.
struct Marques_Propagation {
  enum : uint8_t { Aucune = 0, Ce_Balayage = 1, Balayage_Suivant = 2 };
  std::vector<uint8_t> Visee;     // by sight (1-based): Aucune, Ce_Balayage or Balayage_Suivant
  std::vector<int32_t> Courantes; // the sights left to this sweep, a heap of the smallest first
  std::vector<int32_t> Suivantes; // the sights of the next sweep, in the order of their marks
  int32_t Position = 0;           // the sight being visited; 0 between sweeps
  std::vector<uint8_t> Couple;    // by couple: marked for the next sharing
  std::vector<int32_t> Couples;   // the couples marked, in the order of their marks
};

// The tables' limits. Tests may lower them to reach a full table with small files.
struct Limites_Zav {
  int32_t Points = 10000;
  int32_t Observations = 50000;  // of each kind
  int32_t Tours = 1000;
  int32_t Visees = 50000;
};

struct Donnees {
  // Settings, read from and written to the project file.
  int32_t UniteAngle = 1;
  int32_t NbChiffres = 3;
  double Latitude = 45.0;
  double CoefRefraction = 0.12;
  std::array<double, 3> Origine{0, 0, 0};
  bool OrigineDonnee = false;
  // Line 9 as the project file held it, written back byte for byte while the origin is not
  // edited; empty once it is.
  std::string TexteOrigine;
  // The lines after line 9 of the project last read with success (the adjustment
  // program's scale factor), separated by LF, written back unchanged to that same project.
  std::string LignesSuivantes;
  std::string ChantierLignesSuivantes;

  std::string NomChantier, NomCoordonnees, NomObservations, NomSortie;
  // The folder against which the names typed by the person are taken (the process's
  // current folder is never changed), and the folder of the coordinate file, against which
  // include names with a relative folder of their own are taken.
  std::filesystem::path DossierCourant;
  std::filesystem::path DossierCalcul;

  // The listing, open from "Initialisation" to the close of the main window.
  plateforme::Fichier_Sortie FichierListing;
  // Every file the last "Initialisation" read and the outputs it named: the one judge of
  // whether an output would replace one of them.
  plateforme::Garde_Sorties Garde;

  Limites_Zav Limites;
  // A full table was met: the program ends after its message box.
  bool Fin_Programme = false;
  Etat_Donnees Etat = Etat_Donnees::Vides;
  // The program ended that way: it ends with a failure status, since it wrote no ".new".
  bool Fin_Sans_New = false;

  // The output files (project, listing, ".new") whose last write failed, by their keys: the
  // program then ends with a failure status. A later write of the same file that succeeds
  // takes it off the list.
  std::set<std::string> SortiesManquees;
  void Note_Ecriture(const std::filesystem::path& chemin, bool ecrit);
  // The status the program ends with: 1 when an output is missing, else 0.
  int Code_Sortie() const { return SortiesManquees.empty() && !Fin_Sans_New ? 0 : 1; }

  Tableau<Type_Point_Approche> Points;
  Tableau<Type_Distance> Distances;
  Tableau<Type_Azimut> Azimuts;
  Tableau<Type_Zenithale> Zenithales;
  Tableau<Type_Denivelee> Denivelees;
  Tableau<Type_Gisement> Gisements;
  Tableau<Type_Orientation> Tours;
  Tableau<Type_Visee> Visees;
  Tableau<Type_Index_Point> IndexPoints;
  std::vector<int32_t> ListeVise, ListeStation;  // 1-based: position 0 unused
  // The sights between two points P <= Q, both ways: a couple of points. The sharing spreads
  // values only between the sights of one couple, and so may take the couples one at a time.
  // Couple c holds the positions DebutCouple[c] up to before DebutCouple[c + 1] of
  // ViseesCouple: first the NbVersP[c] sights from Q to P, then those from P to Q, each run in
  // sight order (all of them in the first run when P = Q). CoupleDeVisee gives each sight its
  // couple (1-based by sight). Built with the index.
  std::vector<int32_t> DebutCouple, ViseesCouple, NbVersP, CoupleDeVisee;
  // The sights of each round's directions: positions DebutTour[t] up to before
  // DebutTour[t + 1] of ViseesTour (rounds from 1). Built with the index.
  std::vector<int32_t> DebutTour, ViseesTour;
  // What the propagation keeps from one call to the next.
  Marques_Propagation Marques;

  // Computation log.
  Tableau<Type_Determination> Determinations;
  std::vector<Type_Niveau> Niveaux;  // 1-based: position 0 unused
  int32_t NiveauCourant = 0;
  int32_t Depart = 0;
  // By point (1-based): the run has said that a method would put it outside the limits.
  std::vector<uint8_t> HorsLimitesAnnonces;

  int32_t NbPoints() const { return Points.Nombre(); }
  int32_t NbDistances() const { return Distances.Nombre(); }
  int32_t NbAzimuts() const { return Azimuts.Nombre(); }
  int32_t NbZenithales() const { return Zenithales.Nombre(); }
  int32_t NbDenivelees() const { return Denivelees.Nombre(); }
  int32_t NbGisements() const { return Gisements.Nombre(); }
  int32_t NbTours() const { return Tours.Nombre(); }
  int32_t NbVisees() const { return Visees.Nombre(); }
  int32_t NbIndexPoints() const { return IndexPoints.Nombre(); }

  // Points by name, for Ajoute_Point: the first point of each name.
  std::unordered_map<std::string, int32_t> PremierDuNom;

  // Empties every table and count, as "Initialisation" does before loading.
  void Vide_Tables();
};

inline std::string Nom_Court(std::string_view nom) {
  return std::string(nom.substr(0, std::min(nom.size(), Longueur_Nom)));
}

}  // namespace zav
