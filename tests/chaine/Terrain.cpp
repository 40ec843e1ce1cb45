/*
 * Turns a survey given by true coordinates into the bytes of field files. Each reading comes from
 * the test models on the sphere of the project's local system, and its noise comes from one Tirage
 * passed through every writer, so the order of the calls decides which draws each reading gets,
 * and the same seed gives the same bytes again. Total-station files go from Mesure to Deux_Faces
 * and are laid out in the order of a round. The levelling, photo, scanner and project files read
 * the same Reseau, and Ecrit and Lit move bytes to and from disk as they are.
 */
#include "Terrain.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "Fichiers_Instruments.h"
#include "Modele_Photo.h"
#include "Modele_Reseau.h"
#include "Nombres.h"

namespace terrain {

namespace {

constexpr double PI = modele::PI;
// Multiplying radians by this gives gon: PI radians become 200 gon.
constexpr double Gon = 200 / PI;  // gon per radian

// An angle brought into [0, 400) gon.
double Tour(double g) {
  // fmod keeps the sign of g, so -10 stays -10 and becomes 390, while 410 becomes 10.
  g = std::fmod(g, 400.0);
  return g < 0 ? g + 400 : g;
}

modele::Lieu Lieu(const V3& v) { return {v[0], v[1], v[2]}; }

}  // namespace

uint64_t Tirage::Suivant() {
  // The state moves by a fixed step on each call, so the numbers depend only on the seed and on
  // how many draws came before.
  uint64_t z = (etat_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits times 2^-53 give a multiple of 2^-53 in [0, 1), which a double holds exactly.
double Tirage::Uniforme() { return static_cast<double>(Suivant() >> 11) * 0x1.0p-53; }

double Tirage::Normal(double sigma) {
  // Twelve uniforms sum to a mean of 6 with a variance of 1, so s - 6 has unit spread and stays
  // within ±6 sigma. A sigma of 0 still uses twelve draws, so exact and noisy runs use the stream
  // in the same way.
  double s = 0;
  for (int k = 0; k < 12; ++k) s += Uniforme();
  return sigma * (s - 6);
}

double Systeme::Rayon() const {
  // DD.MMSS to radians through whole seconds, so that 48.5 is 48 degrees 50 minutes.
  const long long t = std::llround(std::fabs(Latitude) * 10000);
  const double degres = static_cast<double>(t / 10000) + static_cast<double>(t / 100 % 100) / 60 +
                        static_cast<double>(t % 100) / 3600;
  const double phi = degres * PI / 180;
  const double s = std::sin(phi);
  // Adding the origin's height puts the sphere at the height of the origin.
  return 6356911.946199412 / (1 - 0.00672267 * s * s) + Origine[2];
}

// The projection is the stereographic view of the sphere that touches the origin; the
// local plan coordinates are the orthographic view of the same sphere.
V3 Systeme::Local(const V3& p) const {
  const double R = Rayon();
  double x = p[0] - Origine[0], y = p[1] - Origine[1];
  // Dividing by h turns the stereographic plan radius into the orthographic one. At 1000 m from
  // the origin, with R near 6.38e6 m, h is about 1 + 6.1e-9, so the point moves in by about 6 µm.
  const double h = 1 + (x * x + y * y) / (4 * R * R);
  return {x / h, y / h, p[2] - Origine[2]};
}

V3 Systeme::Projection(const V3& l) const {
  const double R = Rayon();
  const double r2 = l[0] * l[0] + l[1] * l[1];
  // This inverts Local: c is R(1 + cos θ), and k·r gives back 2R·sin θ/(1 + cos θ). The root needs
  // r² no larger than R².
  const double c = R + std::sqrt(R * R - r2);
  const double k = 4 * R * R / (c * c + r2);
  return {k * l[0] + Origine[0], k * l[1] + Origine[1], l[2] + Origine[2]};
}

M3 Repere::Rotation() const { return modele_photo::Rz(Cap); }

void Reseau::Ajoute(const std::string& nom, double x, double y, double z) {
  // The throw comes before the push, so Ordre and Points always list the same names.
  if (!Points.emplace(nom, V3{x, y, z}).second) throw std::logic_error("point donné deux fois : " + nom);
  Ordre.push_back(nom);
}

const V3& Reseau::Vrai(const std::string& nom) const {
  auto it = Points.find(nom);
  // An unknown name throws instead of inserting a point, as operator[] would.
  if (it == Points.end()) throw std::logic_error("point inconnu : " + nom);
  return it->second;
}

V3 Reseau::Local(const std::string& nom) const { return Sys.Local(Vrai(nom)); }

Lecture_Moyenne Mesure(const Reseau& r, const Station& s, const Visee& v, const Bruits& b, Tirage& t) {
  const double R = r.Sys.Rayon(), k = r.Sys.Refraction;
  const modele::Lieu S = Lieu(r.Local(s.Nom)), T = Lieu(r.Local(v.Vise));
  Lecture_Moyenne m;
  // The model's angles come in radians and are turned into gon. The station's Zero is taken off so
  // the direction is a circle reading. The draws are made in a fixed order: direction, zenith,
  // then distance.
  m.Hz = Tour(modele::Observation(8, R, k, S, s.HApp, T, v.HVise) * Gon - s.Zero + t.Normal(b.Direction));
  m.V = modele::Observation(6, R, k, S, s.HApp, T, v.HVise) * Gon + t.Normal(b.Zenith);
  m.D = modele::Observation(1, R, k, S, s.HApp, T, v.HVise);
  // The distance's sigma is its constant part plus the proportional part of the noise-free length:
  // 0.002 + 2e-6 × 500 m gives 0.003 m.
  m.D += t.Normal(b.Distance + b.Ppm * m.D);
  return m;
}

std::string Fixe(double v, int decimales, int largeur) {
  char b[64];
  std::snprintf(b, sizeof b, "%*.*f", largeur, decimales, v);
  return b;
}

namespace {

// The two faces of one sight: face left, then face right (readings in gon and metres, as
// the instrument shows them: the distance before its prism constant).
struct Faces {
  double Hz[2], V[2], D[2];
};

// Collimation and index errors of the instrument, and the spread of its two distances:
// the means of the two faces are the mean readings themselves.
Faces Deux_Faces(const Lecture_Moyenne& m, const Visee& v, const Bruits& b, Tirage& t) {
  // A fixed collimation of 0.0012 gon and index of -0.0008 gon, each with a draw per sight, make
  // the faces differ, while their means stay equal to the mean readings.
  const double collimation = 0.0012 + t.Normal(b.Face), index = -0.0008 + t.Normal(b.Face);
  const double ecart = 0.00025 + std::fabs(t.Normal(b.Distance / 3));
  // The prism constant in mm is taken off, so what the instrument shows plus the constant gives
  // m.D again. A constant of 30 mm takes off 0.030 m.
  const double d = m.D - v.Prisme / 1000;
  Faces f;
  f.Hz[0] = Tour(m.Hz + collimation);
  // With Hz 100 and collimation 0.0012, the faces read 100.0012 and 299.9988, and their mean after
  // removing 200 is 100.
  f.Hz[1] = Tour(m.Hz + 200 - collimation);
  f.V[0] = m.V + index;
  // With V 98 and index -0.0008, the faces read 97.9992 and 301.9992, and (97.9992 - 301.9992 +
  // 400)/2 gives back 98.
  f.V[1] = 400 - m.V + index;
  f.D[0] = d + ecart;
  f.D[1] = d - ecart;
  return f;
}

// One observation of one face in the order of the round: all targets face left, then face
// right in the reverse order.
struct Pointe {
  size_t visee;
  int face;
};
// For n = 3 the round is 0L 1L 2L 2R 1R 0R.
std::vector<Pointe> Ordre_Du_Tour(size_t n) {
  std::vector<Pointe> o;
  for (size_t k = 0; k < n; ++k) o.push_back({k, 0});
  for (size_t k = n; k-- > 0;) o.push_back({k, 1});
  return o;
}

// ---- Leica GSI: words of 7 + L characters, index, information block, sign, data.
std::string Mot_GSI(const char* index, const char* info, long long valeur, int L) {
  char b[64];
  // For example, ("21", ".322", 12345678, 8) gives "21.322+12345678". The sign is written apart
  // from the magnitude, which is padded with zeros.
  std::snprintf(b, sizeof b, "%s%s%c%0*lld", index, info, valeur < 0 ? '-' : '+', L, std::llabs(valeur));
  return b;
}
std::string Mot_Nom_GSI(int numero, const std::string& nom, int L) {
  char b[16];
  std::snprintf(b, sizeof b, "11%04d+", numero % 10000);
  return b + std::string(static_cast<size_t>(L) - nom.size(), '0') + nom;
}

std::string GSI(const Reseau& r, const Instrument& ins, const Bruits& b, Tirage& t) {
  const int L = ins.Type == Format::GSI16 ? 16 : 8;
  const std::string debut = L == 16 ? "*" : "";
  std::string f;
  int numero = 0;
  for (const Station& s : ins.Stations) {
    if (ins.Ligne_Station) {
      // Station lines share the line counter with observation lines.
      std::string l = debut + Mot_Nom_GSI(++numero, "#" + s.Nom, L);
      if (ins.Installation_Sur_La_Station) {
        const V3& p = r.Vrai(s.Nom);
        l += " " + Mot_GSI("84", "..10", std::llround(p[0] * 1000), L);
        l += " " + Mot_GSI("85", "..10", std::llround(p[1] * 1000), L);
        l += " " + Mot_GSI("86", "..10", std::llround(p[2] * 1000), L);
        // Word 87 on the station line is the first sight's target height.
        if (!s.Visees.empty()) l += " " + Mot_GSI("87", "..10", std::llround(s.Visees[0].HVise * 1000), L);
        l += " " + Mot_GSI("88", "..10", std::llround(s.HApp * 1000), L);
      }
      f += l + " \r\n";
    }
    std::vector<Faces> faces;
    for (const Visee& v : s.Visees) {
      if (v.Prisme != 0) throw std::logic_error("GSI : pas de constante de prisme");
      // All faces are computed, and their noise drawn, in sight order before the round is written,
      // so the round order does not change the draws.
      faces.push_back(Deux_Faces(Mesure(r, s, v, b, t), v, b, t));
    }
    for (const Pointe& p : Ordre_Du_Tour(s.Visees.size())) {
      const Visee& v = s.Visees[p.visee];
      const Faces& x = faces[p.visee];
      std::string l = debut + Mot_Nom_GSI(++numero, v.Vise, L);
      // Hz is written in 1e-5 gon. The modulo turns a reading rounded up to 400 gon into 0:
      // 399.999996 gives 40000000, which becomes 0.
      l += " " + Mot_GSI("21", ".322", std::llround(x.Hz[p.face] * 1e5) % 40000000, L);
      l += " " + Mot_GSI("22", ".322", std::llround(x.V[p.face] * 1e5), L);
      // The distance is in millimetres and is left out when the sight measures none.
      if (v.Distance) l += " " + Mot_GSI("31", "..00", std::llround(x.D[p.face] * 1000), L);
      l += " " + Mot_GSI("87", "..10", std::llround(v.HVise * 1000), L);
      if (!ins.Installation_Sur_La_Station) l += " " + Mot_GSI("88", "..10", std::llround(s.HApp * 1000), L);
      f += l + " \r\n";
    }
  }
  return f;
}

// ---- Trimble DC and Sokkia SDR33: records of fixed 16-character fields.
std::string Date_Suivante(std::string date, int minutes) {
  int mois, jour, annee, h, m, s;
  if (std::sscanf(date.c_str(), "%d-%d-%d %d:%d:%d", &mois, &jour, &annee, &h, &m, &s) != 6)
    throw std::logic_error("date : " + date);
  // Only the hours and minutes move, and they wrap at 24 hours: 23:50 plus 35 minutes gives 00:25
  // with the same day.
  const int total = h * 60 + m + minutes;
  char b[32];
  std::snprintf(b, sizeof b, "%02d-%02d-%04d %02d:%02d:%02d", mois, jour, annee, total / 60 % 24, total % 60, s);
  return b;
}

// A record without the blanks of its empty last fields.
std::string Ligne(std::string l) {
  // A line of nothing but blanks gives npos + 1, which is 0, so the whole line is erased.
  l.erase(l.find_last_not_of(' ') + 1);
  return l + "\r\n";
}

std::string Enregistrements(const Reseau& r, const Instrument& ins, const Bruits& b, Tirage& t) {
  const bool dc = ins.Type == Format::DC;
  std::string f = dc ? "00NMSC V10.70\r\n" : "00NMSDR33 V04-04.02\r\n";
  f += Ligne(Enregistrement_Fixe("10NM", {{5, ins.Job, true}}));
  std::string date = ins.Date;
  for (const Station& s : ins.Stations) {
    // The date record is written only for DC with a date, and each station comes 35 minutes after
    // the one before.
    if (dc && !date.empty()) {
      f += "13TSDate " + date.substr(0, 10) + " Time " + date.substr(11) + "\r\n";
      date = Date_Suivante(date, 35);
    }
    const std::string hi = Fixe(s.HApp, 3);
    f += Ligne(dc ? Enregistrement_Fixe("E0NM", {{5, s.Nom, true}, {21, hi}})
                  : Enregistrement_Fixe("02TP", {{5, s.Nom, true}, {69, hi}}));
    std::vector<Faces> faces;
    for (const Visee& v : s.Visees) faces.push_back(Deux_Faces(Mesure(r, s, v, b, t), v, b, t));
    double hv = -1, prisme = -1;
    bool premiere = true;
    for (const Pointe& p : Ordre_Du_Tour(s.Visees.size())) {
      const Visee& v = s.Visees[p.visee];
      const Faces& x = faces[p.visee];
      // A record of target height and prism is written only when either of them changes along the
      // round. The starting values of -1 make the first sight always write one.
      if (v.HVise != hv || v.Prisme != prisme) {
        hv = v.HVise;
        prisme = v.Prisme;
        f += Ligne(Enregistrement_Fixe(dc ? "77NM" : "03NM", {{5, Fixe(hv, 3)}, {21, Fixe(prisme, 1)}}));
      }
      const std::string faces_txt = p.face == 0 ? "F1" : "F2";
      const std::string d = v.Distance ? Fixe(x.D[p.face], 4) : "";
      // Code "5" marks only the first observation of each station, because premiere is set again
      // for each station.
      const std::string code = premiere ? "5" : "";
      premiere = false;
      // SDR reuses the DC observation record, with its first two characters replaced by "09".
      f += Ligne(dc ? D9(faces_txt.c_str(), s.Nom, v.Vise, d, Fixe(x.V[p.face], 5), Fixe(x.Hz[p.face], 5), code,
                         v.Distance ? "0.002" : "", "0.0010", "0.0005")
                    : "09" + D9(faces_txt.c_str(), s.Nom, v.Vise, d, Fixe(x.V[p.face], 5), Fixe(x.Hz[p.face], 5), code)
                                 .substr(2));
    }
  }
  return f;
}

}  // namespace

std::string Fichier_Instrument(const Reseau& r, const Instrument& i, const Bruits& b, Tirage& t) {
  // Both GSI formats go to GSI, and DC and SDR go to the fixed-field records.
  return i.Type == Format::GSI16 || i.Type == Format::GSI8 ? GSI(r, i, b, t) : Enregistrements(r, i, b, t);
}

std::string Fichier_Nivellement(const Reseau& r, const Bruits& b, Tirage& t) {
  std::string f =
      "* Nivellement direct au niveau numerique : denivelees de repere a repere (m)\r\n"
      "* code station visee denivelee sigma-constant sigma-proportionnel hauteurs\r\n";
  for (const Nivellement& n : r.Niveau) {
    // One draw is added to the true height difference from De to A. The sigmas written come from
    // the Reseau, not from Bruits.
    const double dz = r.Vrai(n.A)[2] - r.Vrai(n.De)[2] + t.Normal(b.Nivellement);
    char l[160];
    std::snprintf(l, sizeof l, " 4 %8s %8s %11.5f %7.4f %9.1e  0.000  0.000\r\n", n.De.c_str(), n.A.c_str(), dz,
                  r.SigmaNiveau, r.PpmNiveau);
    f += l;
  }
  return f;
}

namespace {

std::string Ligne_Projection(const Reseau& r, const V3& local) {
  const V3 p = r.Sys.Projection(local);
  return Fixe(p[0], 3, 12) + " " + Fixe(p[1], 3, 12) + " " + Fixe(p[2], 3, 8);
}

}  // namespace

std::string Fichier_Apx(const Reseau& r) {
  const Bloc& b = r.Photo;
  std::string f = std::to_string(b.Approches.size()) + "\r\n";
  for (const auto& [nom, local] : b.Approches) f += nom + " " + Ligne_Projection(r, local) + "\r\n";
  f += std::to_string(b.Cameras.size()) + "\r\n";
  int n = 0;
  for (const Camera& c : b.Cameras) {
    V3 s = r.Local(c.Station);
    // The offset is added in local coordinates before the projection, so the stations in the .apx
    // are off from the truth by Decalage.
    for (int k = 0; k < 3; ++k) s[k] += b.Decalage[k];
    f += c.Station + " " + Ligne_Projection(r, s) + " " + c.Image + " " + c.Libelle + " " + b.Capteur + " " +
         std::to_string(++n) + "\r\n";
    // The approximate rotation is the true one times the error on the right. The identity, which
    // is the default, keeps it exact.
    const M3 m = modele_photo::Produit(c.Rotation, b.Erreur_Rotation);
    for (int i = 0; i < 3; ++i)
      f += Fixe(m[i * 3], 7, 10) + " " + Fixe(m[i * 3 + 1], 7, 10) + " " + Fixe(m[i * 3 + 2], 7, 10) + "\r\n";
  }
  return f;
}

bool Image(const Reseau& r, const Camera& c, const std::string& point, double& x, double& y) {
  const V3 C = r.Local(c.Station), P = r.Local(point);
  // Points in front of the camera have u[2] < 0, because the camera looks along its -z axis, as
  // Visant builds it.
  const V3 u = modele_photo::Applique(c.Rotation, {P[0] - C[0], P[1] - C[1], P[2] - C[2]});
  if (u[2] >= 0) return false;
  // With a focale of 5833 and u = (1, 0.5, -10), x is 583.3 and y is 291.65 pixels.
  x = -r.Photo.Focale * u[0] / u[2];
  y = -r.Photo.Focale * u[1] / u[2];
  // The frame reaches 3000 pixels either side across and 2000 pixels up and down, which is 6000 x
  // 4000.
  return std::fabs(x) <= 3000 && std::fabs(y) <= 2000;
}

std::string Fichier_Mesures_Bloc(const Reseau& r, const Bruits& b, Tirage& t) {
  std::string f;
  for (const Camera& c : r.Photo.Cameras) {
    f += c.Station + "\r\n";
    for (const std::string& p : c.Points) {
      double x, y;
      // A point that the camera cannot see throws instead of being written.
      if (!Image(r, c, p, x, y)) throw std::logic_error("point hors du cliché : " + p + " sur " + c.Image);
      f += p + " " + Fixe(x + t.Normal(b.Image), 4, 10) + " " + Fixe(y + t.Normal(b.Image), 4, 10) + "\r\n";
    }
    // "-1" closes the list of points of each camera.
    f += "-1\r\n";
  }
  return f;
}

std::string Fichier_Capteur(const Reseau& r) {
  return "* Boitier de 6000 x 4000 pixels de 6 microns, objectif fixe de 35 mm etalonne :\r\n"
         "* coordonnees en pixels depuis le point principal, mesures corrigees de la distorsion\r\n"
         "0.000 0.000 " +
         Fixe(r.Photo.Focale, 3) + "\r\n0 0 0\r\n0\r\n6000 4000\r\n";
}

std::string Fichier_Repere(const Reseau& r, const Repere& f, const Bruits& b, Tirage& t) {
  std::string texte =
      "* Scanner laser nivele en station " + f.Station +
      " : coordonnees dans ses axes, origine sur le repere au sol (m)\r\n"
      "* point  X  Y  Z  [hauteur de la cible]  sigma\r\n";
  const M3 M = f.Rotation();
  const V3 S = r.Local(f.Station);
  for (const Repere::Mesure& m : f.Mesures) {
    // Each of the three coordinates gets its own draw. The target height is written only when it
    // is not zero.
    const V3 v = modele_photo::Dans_Repere(M, S, r.Local(m.Point), m.Hauteur);
    texte += m.Point;
    for (double c : v) texte += " " + Fixe(c + t.Normal(b.Repere), 4, 10);
    if (m.Hauteur != 0) texte += " " + Fixe(m.Hauteur, 3);
    texte += " " + Fixe(m.Sigma, 3) + "\r\n";
  }
  return texte;
}

M3 Visant(const V3& depuis, const V3& vers, double roulis) {
  // The rows are right and up, turned by roulis, then z = -f. The sight must not be vertical, or
  // the cross product with the vertical has no length.
  V3 f{vers[0] - depuis[0], vers[1] - depuis[1], vers[2] - depuis[2]};
  const double n = modele::Norme3(f);
  for (double& c : f) c /= n;
  V3 droite = modele::Vect(f, {0, 0, 1});
  const double nd = modele::Norme3(droite);
  for (double& c : droite) c /= nd;
  const V3 z{-f[0], -f[1], -f[2]};
  const V3 haut = modele::Vect(z, droite);
  const double c = std::cos(roulis), s = std::sin(roulis);
  M3 m{};
  for (int k = 0; k < 3; ++k) {
    m[k] = c * droite[k] + s * haut[k];
    m[3 + k] = -s * droite[k] + c * haut[k];
    m[6 + k] = z[k];
  }
  return m;
}

std::string Projet_Quilom(const Systeme& s, const std::string& coordonnees, const std::string& observations,
                          const std::string& sortie) {
  using plateforme::Format_Exposant;
  // Latitude and refraction go through float here. The origin and a scale of 1.0 are written with
  // 17 digits.
  return "1\r\n1\r\n3\r\n" + Format_Exposant(static_cast<float>(s.Latitude), 10, 2) + "\r\n" +
         Format_Exposant(static_cast<float>(s.Refraction), 10, 2) + "\r\n" + coordonnees + "\r\n" + observations +
         "\r\n" + sortie + "\r\n" + Format_Exposant(s.Origine[0], 17, 3) + Format_Exposant(s.Origine[1], 17, 3) +
         Format_Exposant(s.Origine[2], 17, 3) + "\r\n" + Format_Exposant(1.0, 17, 3) + "\r\n";
}

std::string Projet_Zav(const Systeme& s, const std::string& coordonnees, const std::string& observations,
                       const std::string& sortie) {
  using plateforme::Format_Exposant;
  // Zav's form keeps the doubles at 15 digits with 4 decimals and has no scale line.
  return "1\r\n1\r\n3\r\n" + Format_Exposant(s.Latitude, 15, 4) + "\r\n" + Format_Exposant(s.Refraction, 15, 4) +
         "\r\n" + coordonnees + "\r\n" + observations + "\r\n" + sortie + "\r\n" +
         Format_Exposant(s.Origine[0], 15, 4) + Format_Exposant(s.Origine[1], 15, 4) +
         Format_Exposant(s.Origine[2], 15, 4) + "\r\n";
}

std::string Ligne_Connue(const V3& p, const std::string& nom, double sigma_plani, double sigma_alti) {
  // The name is left-justified in 4 characters after constraint 1.
  return "1 " + plateforme::A_Gauche(nom, 4) + Fixe(p[0], 3, 12) + " " + Fixe(p[1], 3, 12) + " " + Fixe(p[2], 3, 8) +
         " " + Fixe(sigma_plani, 3) + " " + Fixe(sigma_alti, 3) + "\r\n";
}

void Ecrit(const fs::path& chemin, const std::string& contenu) {
  if (chemin.has_parent_path()) fs::create_directories(chemin.parent_path());
  std::ofstream f(chemin, std::ios::binary);
  f << contenu;
  // The stream is checked after the write, so a failed open or a failed write both throw.
  if (!f) throw std::runtime_error("écriture impossible : " + chemin.string());
}

std::string Lit(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  // A file that cannot be opened gives an empty string, because the stream iterator starts at its
  // end.
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace terrain
