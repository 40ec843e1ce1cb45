// A survey built from known coordinates, written as the files a surveyor brings back from
// the field: total-station files (Leica GSI-8 and GSI-16, Trimble DC, Sokkia SDR33), a
// levelling file, the known points, a photogrammetric block with its camera and the point
// file of a levelled scanner. Observations come from the independent models of the tests
// (tests/adjust/Modele_Reseau.h, Modele_Photo.h) on the sphere of the adjustment's local
// system, with noise drawn from a seed when asked, so that every file can be written again
// to the same bytes and every result checked against the truth.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace terrain {

namespace fs = std::filesystem;
using V3 = std::array<double, 3>;
using M3 = std::array<double, 9>;

// Draws that give the same numbers on every platform: splitmix64 and plain double
// arithmetic (no library distribution, whose algorithm the standard leaves open).
class Tirage {
 public:
  explicit Tirage(uint64_t graine) : etat_(graine) {}
  uint64_t Suivant();
  double Uniforme();               // [0, 1)
  double Normal(double sigma);     // sum of twelve uniforms, centred: close to normal
 private:
  uint64_t etat_;
};

// The projection and its local system: the origin, the mean latitude (DD.MMSS) and the
// refraction coefficient of the project; the radius of the sphere follows from them.
struct Systeme {
  V3 Origine{0, 0, 0};
  double Latitude = 45.0;
  double Refraction = 0.125;
  double Rayon() const;
  V3 Local(const V3& projection) const;
  V3 Projection(const V3& local) const;
};

// What the instruments get wrong, as standard deviations (0: exact readings, only rounded
// to what each file holds). Angles in gon, lengths in metres, image coordinates in pixels.
struct Bruits {
  double Direction = 0;    // the mean of the two faces
  double Zenith = 0;
  double Distance = 0;     // constant part
  double Ppm = 0;          // proportional part, a ratio
  double Face = 0;         // each face reading about the mean of both (angles)
  double Nivellement = 0;
  double Image = 0;
  double Repere = 0;
  uint64_t Graine = 1;
};

enum class Format { GSI16, GSI8, DC, SDR };

struct Visee {
  std::string Vise;
  double HVise = 0;        // target height above the mark (m)
  bool Distance = true;    // a distance is measured
  double Prisme = 0;       // prism constant (mm), added to the distance the instrument shows
};

struct Station {
  std::string Nom;
  double HApp = 0;         // instrument height (m)
  double Zero = 0;         // reading of the horizontal circle towards north (gon)
  std::vector<Visee> Visees;
};

// What the surveyor chooses and types in the field book's import dialog before a file is
// read: whether the instrument precisions of angles are read from the file, and the texts
// of the edits (milligon, millimetres, ppm).
struct Dialogue_Import {
  bool Hz_Du_Fichier = false, V_Du_Fichier = false;
  std::string Hz, Point_Hz, V, Point_V, Distance, Ppm;
};

struct Instrument {
  std::string Fichier;
  Format Type = Format::DC;
  std::string Job;
  std::string Date;        // "MM-DD-YYYY HH:MM:SS" of the first station (DC), advanced per station; none if empty
  bool Ligne_Station = true;  // GSI: the station is named on a line of its own, else by the file
  Dialogue_Import Dialogue;
  std::vector<Station> Stations;
  // GSI with station lines: the set-up's words (84 to 86 the station's coordinates, 87 the
  // first target height, 88 the instrument height) on the station line, the observation
  // lines without 88.
  bool Installation_Sur_La_Station = false;
};

struct Camera {
  std::string Station;     // the projection centre, a point of the truth
  std::string Image;       // image name in the block
  std::string Libelle;
  M3 Rotation{};           // local differences into the camera's axes
  std::vector<std::string> Points;
};

struct Bloc {
  std::string Apx, Mesures, Capteur;   // file names
  double Focale = 0;                   // principal distance (pixels)
  double SigmaImage = 0;
  V3 Decalage{0, 0, 0};                // of the approximate stations in the .apx (m)
  M3 Erreur_Rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};  // of the approximate rotations (on the right)
  std::map<std::string, V3> Approches; // approximate coordinates of the block's points (local)
  std::vector<Camera> Cameras;
};

struct Repere {
  std::string Station, Fichier;
  double Cap = 0;                      // turn about the vertical of the levelled frame (rad)
  struct Mesure {
    std::string Point;
    double Hauteur = 0;
    double Sigma = 0;
  };
  std::vector<Mesure> Mesures;
  M3 Rotation() const;
};

struct Nivellement {
  std::string De, A;
};

// The whole survey. Points are given in projection coordinates (the truth).
struct Reseau {
  Systeme Sys;
  std::map<std::string, V3> Points;
  std::vector<std::string> Ordre;      // the points in the order they were given
  std::vector<Instrument> Instruments;
  std::vector<Nivellement> Niveau;
  double SigmaNiveau = 0.0008, PpmNiveau = 2e-6;
  Bloc Photo;
  std::vector<Repere> Reperes;

  void Ajoute(const std::string& nom, double x, double y, double z);
  const V3& Vrai(const std::string& nom) const;   // projection
  V3 Local(const std::string& nom) const;
};

// The three mean values a total station gives for one sight, before the faces: the
// horizontal direction and the zenith angle (gon), the slope distance from the
// instrument to the target (m, as the adjustment takes it: the prism constant applied).
struct Lecture_Moyenne {
  double Hz = 0, V = 0, D = 0;
};
Lecture_Moyenne Mesure(const Reseau& r, const Station& s, const Visee& v, const Bruits& b, Tirage& t);

// The files, as bytes.
std::string Fichier_Instrument(const Reseau& r, const Instrument& i, const Bruits& b, Tirage& t);
std::string Fichier_Nivellement(const Reseau& r, const Bruits& b, Tirage& t);
std::string Fichier_Apx(const Reseau& r);
std::string Fichier_Mesures_Bloc(const Reseau& r, const Bruits& b, Tirage& t);
std::string Fichier_Capteur(const Reseau& r);
std::string Fichier_Repere(const Reseau& r, const Repere& f, const Bruits& b, Tirage& t);

// The image point of a point of the truth on a camera of the block (pixels from the
// principal point); false when it lies behind the camera or outside a frame of 6000 x 4000.
bool Image(const Reseau& r, const Camera& c, const std::string& point, double& x, double& y);

// A camera's rotation that looks from `depuis` towards `vers` (local), turned by `roulis`
// about its line of sight.
M3 Visant(const V3& depuis, const V3& vers, double roulis);

// The project files of the two programs, each as its program writes it: quilom's with the
// origin and a scale of 1 in its 64-bit form, Zav's in its own exponent form.
std::string Projet_Quilom(const Systeme& s, const std::string& coordonnees, const std::string& observations,
                          const std::string& sortie);
std::string Projet_Zav(const Systeme& s, const std::string& coordonnees, const std::string& observations,
                       const std::string& sortie);
// A known point of a coordinate file (constraint 1) at its true coordinates.
std::string Ligne_Connue(const V3& projection, const std::string& nom, double sigma_plani, double sigma_alti);

// Writes `contenu` as it is; the folder is created when missing.
void Ecrit(const fs::path& chemin, const std::string& contenu);
std::string Lit(const fs::path& chemin);

// A number in fixed notation with '.' ("%.*f").
std::string Fixe(double v, int decimales, int largeur = 0);

}  // namespace terrain
