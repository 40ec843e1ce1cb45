// The tables, counts, options and settings of one run of the adjustment program. One
// object holds them all; every function of the program receives it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Fichiers.h"
#include "Garde_Sorties.h"
#include "Gros_Residus.h"
#include "Observations_Lues.h"
#include "Tableau.h"
#include "Verdict.h"

// The 1-based table of the platform layer, under the name the tables use.
using plateforme::Tableau;

// Point names hold at most 8 significant bytes, compared byte by byte.
constexpr size_t Longueur_Nom = 8;
inline std::string Nom_Court(std::string_view nom) {
  return std::string(nom.substr(0, std::min(nom.size(), Longueur_Nom)));
}

enum : uint8_t { Contrainte_Libre = 0, Contrainte_XYZ = 1, Contrainte_XY = 2, Contrainte_Z = 3 };

enum : int32_t {
  Mes_Distance = 1,
  Mes_Distance_Horizontale = 2,
  Mes_Distance_Inclinee = 3,
  Mes_Denivelee = 4,
  Mes_Direction = 5,
  Mes_Zenith = 6,
  Mes_Reference = 7,
  Mes_Gisement = 8,
  Mes_Coincidence_Plani = 9,
  Mes_Cliche = 10,
  Mes_Repere = 11,
};

enum : int32_t { Unite_Grade = 1, Unite_Sexa = 2, Unite_Degre = 3 };

// The kinds of the outputs of a run, for its guard: an output may replace only a file of its
// own kind (the project written twice, a frame file read to be rewritten).
enum Sorte_Sortie : plateforme::Garde_Sorties::Sorte {
  Sortie_Projet = 1,
  Sortie_Listing,
  Sortie_New,
  Sortie_Inverse,
  Sortie_Copie,
  Sortie_Apx,
  Sortie_Repere,
  Sortie_Dessin,
};

constexpr int32_t Max_Points = 100000;
constexpr int32_t Max_Mesures = 100000;
constexpr int32_t Max_Cliches = 100000;
constexpr int32_t Max_Capteurs = 50;
constexpr int32_t Max_Noms_Capteurs = 100;
constexpr int32_t Max_Mesures_Photo = 100000;
constexpr int32_t Max_Reperes = 100000;
constexpr int32_t Max_Mesures_Repere = 100000;

struct Type_Point {
  std::string Nom;
  double X = 0, Y = 0, Z = 0;
  double X0 = 0, Y0 = 0, Z0 = 0;
  float SigmaPlani = 0;
  float SigmaAlti = 0;
  float SommeCarres = 0;
  int32_t NbRelations = 0;
  int32_t PremiereInconnue = 0;
  uint8_t Contrainte = Contrainte_Libre;
};

struct Type_Mesure {
  int32_t Station = 0;
  int32_t Vise = 0;
  int32_t Tour = 0;
  int32_t Code = 0;
  double Valeur = 0;
  // Computed minus observed, from the last formation of the equations; the residual
  // listing replaces it by the normalised residual.
  float Residu = 0;
  // The same residual as the equations left it, which the listing does not touch.
  float ResiduBrut = 0;
  float HauteurStation = 0;
  float HauteurVise = 0;
  float Sigma = 0;
  float SigmaProportionnel = 0;
  float SigmaConstant = 0;
  float VarianceCalculee = 0;
  bool Actif = true;
};

struct Type_Tour {
  int32_t Station = 0;
  int32_t InconnueV0 = 0;
  double V0 = 0;
};

struct Type_Cliche {
  int32_t Station = 0;
  std::string FichierMesures;
  std::string Libelle;
  std::string Nom;
  int32_t Entier = 0;
  bool DepuisApx = false;
  std::array<double, 3> IncrementRotation{};
  std::array<double, 9> Rotation{};
  float SigmaImage = 0;
  int32_t Capteur = 0;
  int32_t PremiereMesure = 0, DerniereMesure = 0;
  int32_t PremiereInconnue = 0;
};

struct Type_Capteur {
  std::string Fichier;
  std::array<int32_t, 4> Cadre{};
  float PointPrincipalX = 0, PointPrincipalY = 0;
  float Focale = 0;
  float CentreDistorsionX = 0, CentreDistorsionY = 0;
  float R2 = 0, R4 = 0, R6 = 0;
  int32_t PremiereInconnue = 0;
  bool Calibre = false;
};

struct Type_Mesure_Photo {
  int32_t Station = 0;
  int32_t Point = 0;
  float X = 0, Y = 0;
  float ResiduX = 0, ResiduY = 0;
  float ResiduMax = 0;
  float VarianceX = 0, VarianceY = 0;
  bool Actif = true;
};

struct Type_Repere {
  int32_t Station = 0;
  std::string Fichier;
  std::array<double, 3> IncrementRotation{};
  std::array<double, 9> Rotation{};
  int32_t PremiereInconnue = 0;
  int32_t PremiereMesure = 0, DerniereMesure = 0;
  float InclinaisonX = 0, InclinaisonY = 0;
  float SigmaInclinaison = 0;
  bool AxeVertical = false;
};

struct Type_Mesure_Repere {
  int32_t Station = 0;
  int32_t Point = 0;
  double X = 0, Y = 0, Z = 0;
  double ResiduX = 0, ResiduY = 0, ResiduZ = 0;
  float ResiduMax = 0;
  float Hauteur = 0;
  float VarianceX = 0, VarianceY = 0, VarianceZ = 0;
  bool Actif = true;
  float Sigma = 0;
};

// Texts of the listing, by observation code 1 to 11 and by constraint code 0 to 3.
inline const char* Libelle_Type(int32_t code) {
  static const char* const libelles[11] = {"Dist", "D0  ", "Dist", "Den ", "Hor ", "Zen ",
                                           "Ref ", "Gis ", "C.Pl", "Phot", "Rf3D"};
  return code >= 1 && code <= 11 ? libelles[code - 1] : "    ";
}
inline const char* Libelle_Contrainte(int32_t code) {
  static const char* const libelles[4] = {"   ", "XYZ", "XY ", "  Z"};
  return code >= 0 && code <= 3 ? libelles[code] : "   ";
}

struct Donnees {
  // Tables.
  Tableau<Type_Point> Points;
  Tableau<Type_Mesure> Mesures;
  std::vector<Type_Tour> Tours;  // 1-based: Tours[0] is unused
  Tableau<Type_Cliche> Cliches;
  Tableau<Type_Capteur> Capteurs;
  int32_t NbCapteursCalibres = 0;
  std::array<std::string, Max_Noms_Capteurs + 1> NomsCapteurs;  // positions 1 to 100
  Tableau<Type_Mesure_Photo> MesuresPhoto;
  Tableau<Type_Repere> Reperes;
  Tableau<Type_Mesure_Repere> MesuresRepere;
  // Point numbers in ascending order of their names, while the input is read (1-based).
  std::vector<int32_t> IndexNoms;
  // The observation files as the last reading of them left them, for the residual listing.
  Observations_Lues ObservationsLues;

  int32_t NbPoints() const { return Points.Nombre(); }
  int32_t NbMesures() const { return Mesures.Nombre(); }
  int32_t NbTours() const { return static_cast<int32_t>(Tours.empty() ? 0 : Tours.size() - 1); }
  int32_t NbCliches() const { return Cliches.Nombre(); }
  int32_t NbCapteurs() const { return Capteurs.Nombre(); }
  int32_t NbMesuresPhoto() const { return MesuresPhoto.Nombre(); }
  int32_t NbReperes() const { return Reperes.Nombre(); }
  int32_t NbMesuresRepere() const { return MesuresRepere.Nombre(); }

  // Options of the run.
  bool Compenser = false;
  bool Inverser = false;
  bool SauveInverse = false;
  bool Simuler = false;
  bool ListingComplet = false;

  // Settings.
  int32_t UniteAngle = Unite_Grade;
  int32_t NbChiffres = 3;
  float Latitude = 45.0f;
  float CoefRefraction = 0.125f;
  std::array<double, 3> Origine{0, 0, 0};
  bool OrigineDonnee = false;
  double Echelle = 1.0;
  int32_t LignesParPage = 62;
  std::string Titre;
  int32_t NumPage = 1;
  int32_t NumLigne = 1;

  // File names, as typed or read.
  std::string NomChantier;
  std::string NomCoordonnees;
  std::string NomObservations;
  std::string NomSortie;
  // The names the readers open, when they differ from the names as typed: a name typed
  // with a relative folder of its own is taken against the folder that was current when
  // it was typed, not against the folder the run makes current. The listing and the
  // project show the names as typed.
  std::string CheminCoordonnees;
  std::string CheminObservations;
  const std::string& Coordonnees_A_Ouvrir() const { return CheminCoordonnees.empty() ? NomCoordonnees : CheminCoordonnees; }
  const std::string& Observations_A_Ouvrir() const {
    return CheminObservations.empty() ? NomObservations : CheminObservations;
  }
  // Every file the run reads, the included ones too, and every output it writes: the one
  // judge of whether an output would replace one of them (kinds: Sorte_Sortie).
  plateforme::Garde_Sorties Garde;

  // The folder against which relative names are taken: the process's folder when the
  // program starts (it is never changed), the coordinate file's folder during a run. A run
  // refused before it started gives it back.
  std::filesystem::path DossierCourant;

  // The listing, open for the whole run, and the lines of the message window.
  plateforme::Fichier_Sortie FichierListing;
  std::vector<std::string> Memo;
  bool MemoOuvert = false;

  // Shared by the readers: the current line and its fields.
  std::string Ligne;
  std::vector<std::string> Champs;

  // Run state.
  bool ErreurDonnees = false;
  // An output of the run (listing, ".new", a copy, the list of unknowns, the project) could
  // not be written: reported where it happened; the run ends with a failure status.
  bool EchecEcriture = false;
  int32_t NumIteration = 0;
  int32_t NbContraintes = 0;
  bool InverseDisponible = false;
  double RayonTerre = 0;
  float Sigma0 = 0;
  // The figures and the global test of the last series of iterations, for the listing,
  // the review and the drawing.
  Type_Verdict Verdict;
  // Threads of the solver; 0: the solver chooses from the size of the problem. The results
  // are the same bits whatever the number.
  int32_t NbFils = 0;
  int32_t NbPointsApx = 0;
  float SigmaImageBloc = 0.5f;
  bool Fermeture_Demandee = false;

  // The solver's node of each point (1-based; 0 for a point that no measure, image or
  // frame names: it has no unknowns and keeps its coordinates as read), and those
  // coordinates, in projection, as the readers left them (1-based).
  std::vector<int32_t> NoeudPoint;
  std::vector<std::array<double, 3>> CoordonneesLues;

  // Points the adjustment does not determine (1-based; empty when none was looked for):
  // their ellipsoids are not drawn. Bits of Determination.h.
  std::vector<uint8_t> NonDetermine;

  // The largest residuals of the last residual listing, and the value just listed.
  Liste_Gros_Residus GrosResidusTopo, GrosResidusPhoto, GrosResidusRepere;
  float ResiduCourant = 0;

  // Capacities of the tables that the readers fill; tests may lower them to reach a limit
  // with small files.
  int32_t CapacitePoints = Max_Points;
  int32_t CapaciteMesures = Max_Mesures;
  int32_t CapaciteCliches = Max_Cliches;
  int32_t CapaciteReperes = Max_Reperes;
  int32_t CapaciteCapteurs = std::min(Max_Capteurs, Max_Noms_Capteurs);
  int32_t CapaciteMesuresPhoto = Max_Mesures_Photo;
  int32_t CapaciteMesuresRepere = Max_Mesures_Repere;

  Donnees() = default;
  Donnees(const Donnees&) = delete;
  Donnees& operator=(const Donnees&) = delete;
};
