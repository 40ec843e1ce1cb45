// Leica GSI-8 and GSI-16 files: lines of words "IIbbbuS" + 8 or 16 data characters,
// separated by one blank; word 11 names the point ("!", "#" or "?" before a station's
// name), 21 and 22 hold the horizontal direction and the zenith angle, 31 the slope
// distance, 87 and 88 the target and instrument heights. Position 6 of an angle or length
// word ("u") gives the unit of its data; a file whose words carry none is read in 0.00001
// gon and millimetres. The face is told by the zenith angle.
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "Blancs.h"
#include "Cp1252.h"
#include "Fichiers.h"
#include "Import.h"

namespace {

enum Genre : int { Angle = 0, Longueur = 1 };

// The kind of the words whose position 6 is a unit; word 11's positions 3 to 6 are a
// block number, and the other words are not read.
std::optional<Genre> Genre_Du_Mot(int index) {
  switch (index) {
    case 21: case 22: return Angle;
    case 31: case 32: case 33: case 87: case 88: return Longueur;
    default: return std::nullopt;
  }
}

// The working values of one run (heights start again with each file).
struct Etat_GSI {
  std::string Station;
  bool Station_En_Attente = false;
  double HApp = 0, HVise = 0;
  Lecture_Import Hz, V, Distance;
  // Some word of the file of that kind gives its unit: a word of that kind without one
  // cannot be read.
  std::array<bool, 2> Unites{};
};

// The words of a line whose data length is `longueur`.
class Ligne_GSI {
 public:
  Ligne_GSI(const std::string& ligne, size_t longueur) : ligne_(ligne), longueur_(longueur) {}

  // Calls f(index, word) on each word in order, with its characters (7 + L, fewer for a
  // word cut by the end of the line), while f returns true; index -1 for a word whose
  // first two characters are not digits.
  template <class F>
  void Pour_Chaque_Mot(F&& f) const {
    for (size_t p = 0; p < ligne_.size(); p += longueur_ + 8) {
      std::string_view m = std::string_view(ligne_).substr(p, longueur_ + 7);
      const bool chiffres = m.size() >= 2 && m[0] >= '0' && m[0] <= '9' && m[1] >= '0' && m[1] <= '9';
      if (!f(chiffres ? (m[0] - '0') * 10 + (m[1] - '0') : -1, m)) return;
    }
  }
  // The first word of this index; false when the line holds no such word.
  bool Mot(int index, std::string_view& mot) const {
    bool trouve = false;
    Pour_Chaque_Mot([&](int i, std::string_view m) {
      if (i != index) return true;
      mot = m;
      trouve = true;
      return false;
    });
    return trouve;
  }
  // A whole word: 7 + L characters.
  size_t Taille_Mot() const { return longueur_ + 7; }

 private:
  const std::string& ligne_;
  size_t longueur_;
};

enum class Forme { Vide, Autre_Longueur, Mots };

// A line as the words are read from it: the characters before its first digit 1 to 9 (the
// '*' of GSI-16 lines) dropped, the data length taken from its first word (the last word
// of a line may have no blank after it).
Forme Prepare_Ligne(std::string& l, size_t& longueur) {
  size_t debut = l.find_first_of("123456789");
  l.erase(0, debut == std::string::npos ? l.size() : debut);
  if (l.empty()) return Forme::Vide;
  size_t blanc = l.find(' ');
  size_t fin_mot = blanc == std::string::npos ? l.size() : blanc;
  if (fin_mot != 15 && fin_mot != 23) return Forme::Autre_Longueur;
  longueur = fin_mot - 7;
  return Forme::Mots;
}

bool Chiffre(char c) { return c >= '0' && c <= '9'; }

// Which kinds of words give their unit somewhere in the file, read ahead of its lines.
std::array<bool, 2> Unites_Du_Fichier(const std::filesystem::path& chemin) {
  std::array<bool, 2> r{};
  plateforme::Lecteur_Lignes lecteur;
  if (!lecteur.Ouvre(chemin)) return r;
  std::string l;
  size_t longueur = 0;
  while (lecteur.Lit_Ligne(l)) {
    if (Prepare_Ligne(l, longueur) != Forme::Mots) continue;
    Ligne_GSI(l, longueur).Pour_Chaque_Mot([&](int index, std::string_view m) {
      if (auto g = Genre_Du_Mot(index); g && m.size() >= 6 && Chiffre(m[5])) r[*g] = true;
      return true;
    });
  }
  return r;
}

std::string Nom_Du_Fichier(const std::filesystem::path& chemin) {
  std::string nom = plateforme::Utf8_Vers_Cp1252(plateforme::Partie_Fichier(chemin.string()));
  size_t point = nom.find('.');
  return point != std::string::npos && point < 8 ? nom.substr(0, point) : nom;
}

// The data of an angle or length word in gon or metres, by its unit digit. False for a
// digit that names no unit of its kind.
bool Convertit_Unite(Genre g, char unite, double donnee, double& valeur, bool& minutes_fausses) {
  constexpr double Pied = 0.3048;  // metres
  minutes_fausses = false;
  if (g == Longueur) {
    switch (unite) {
      case '0': valeur = donnee / 1000; return true;           // metres, mm
      case '1': valeur = donnee / 1000 * Pied; return true;    // feet, 1/1000 ft
      case '6': valeur = donnee / 10000; return true;          // metres, 0.1 mm
      case '7': valeur = donnee / 10000 * Pied; return true;   // feet, 1/10000 ft
      case '8': valeur = donnee / 100000; return true;         // metres, 0.01 mm
      default: return false;
    }
  }
  switch (unite) {
    case '2': valeur = donnee / 100000; return true;              // gon, 0.00001
    case '3': valeur = donnee / 100000 * 400 / 360; return true;  // decimal degrees, 0.00001
    case '5': valeur = donnee / 10000 * 400 / 6400; return true;  // mil, 0.0001
    case '4': {
      // Degrees, minutes, seconds and tenths of a second: DDDMMSSs.
      const double a = std::fabs(donnee);
      const double degres = std::floor(a / 100000);
      const double minutes = std::floor((a - degres * 100000) / 1000);
      const double secondes = (a - degres * 100000 - minutes * 1000) / 10;
      minutes_fausses = minutes >= 60 || secondes >= 60;
      const double v = (degres + minutes / 60 + secondes / 3600) * 400 / 360;
      valeur = donnee < 0 ? -v : v;
      return true;
    }
    default: return false;
  }
}

// A numeric word in gon or metres: the sign (position 7) and the data as a decimal number,
// in the unit its position 6 gives. A word cut short by the end of the line, that does not
// convert, or whose unit cannot be converted is reported and not read.
bool Reel(Import_Fichiers& f, const Etat_GSI& e, const Ligne_GSI& l, int index, double& valeur) {
  std::string_view mot;
  if (!l.Mot(index, mot)) return false;
  if (mot.size() < l.Taille_Mot()) {
    f.Signale("mot " + std::to_string(index) + " tronqué");
    return false;
  }
  const Genre g = *Genre_Du_Mot(index);
  const char unite = mot[5];
  const std::string mots = "mots " + std::to_string(index);
  if (!Chiffre(unite) && e.Unites[g]) {
    f.Ignore(mots + " sans chiffre d'unité alors que d'autres " + (g == Angle ? "angles" : "longueurs") +
             " du fichier en ont un, non lus");
    return false;
  }
  double donnee;
  if (!f.Convertit(mot.substr(6), donnee)) return false;
  if (!Chiffre(unite)) {
    valeur = g == Angle ? donnee / 100000 : donnee / 1000;
    return true;
  }
  bool minutes_fausses;
  double v;
  if (!Convertit_Unite(g, unite, donnee, v, minutes_fausses)) {
    f.Ignore(mots + " d'unité " + unite + ", qui ne se convertit pas, non lus");
    return false;
  }
  if (minutes_fausses) {
    f.Signale("mot " + std::to_string(index) + " : minutes ou secondes au-delà de 59");
    return false;
  }
  valeur = v;
  return true;
}

void Ligne(Import_Fichiers& f, Etat_GSI& e) {
  std::string& l = f.LigneCourante;
  size_t longueur = 0;
  switch (Prepare_Ligne(l, longueur)) {
    case Forme::Vide: return;
    case Forme::Autre_Longueur:
      f.Ignore("lignes dont le premier mot n'a ni 8 ni 16 caractères de données");
      return;
    case Forme::Mots: break;
  }
  const Ligne_GSI mots(l, longueur);
  std::string_view mot;
  if (!mots.Mot(11, mot)) {
    f.Ignore("lignes sans numéro de point (mot 11)");
    return;
  }
  if (mot.size() < mots.Taille_Mot()) {
    f.Signale("mot 11 tronqué");
    return;
  }
  // The point number: its data, leading zeros as blanks, blanks trimmed.
  std::string nom(mot.size() > 7 ? mot.substr(7) : std::string_view());
  size_t zeros = nom.find_first_not_of('0');
  nom.erase(0, zeros == std::string::npos ? nom.size() : zeros);
  nom = std::string(plateforme::Sans_Blancs(nom));
  if (nom.empty()) {
    f.Ignore("lignes dont le numéro de point est vide");
    return;
  }
  const bool ligne_station = nom[0] == '!' || nom[0] == '#' || nom[0] == '?';
  if (ligne_station) {
    e.Station = nom.substr(1);
    e.Station_En_Attente = true;
  }
  if (e.Station_En_Attente) {
    f.Station(e.Station);
    e.Station_En_Attente = false;
    if (ligne_station) return;
  }
  double v;
  e.Hz.Lu = Reel(f, e, mots, 21, v);
  if (e.Hz.Lu) e.Hz.Valeur = v;
  e.V.Lu = Reel(f, e, mots, 22, v);
  if (e.V.Lu) e.V.Valeur = v;
  e.Distance.Lu = false;
  if (Reel(f, e, mots, 31, v)) {
    e.Distance.Valeur = v;
    e.Distance.Lu = v > 0.1;  // 0.1 m or less is no distance
  }
  if (Reel(f, e, mots, 87, v)) e.HVise = v;
  if (Reel(f, e, mots, 88, v)) e.HApp = v;
  Observation_Face o;
  // The zenith angle just read, or the last one read, tells the face.
  o.Cote = e.V.Valeur < 200 ? CG : CD;
  o.Vise = nom;
  o.Hz = e.Hz;
  o.V = e.V;
  o.Distance = e.Distance;
  o.Station = e.Station;
  o.HApp = e.HApp;
  o.HVise = e.HVise;
  if (f.RangeMesure(o)) f.Point(nom);
}

}  // namespace

void ImporteGSI(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers) {
  auto e = std::make_shared<Etat_GSI>();
  Importe(c, ui, fichiers, [e](Import_Fichiers& f) {
    e->HApp = e->HVise = 0;
    Saisie_Import preset;
    preset.RGHorz = preset.RGVert = preset.RGDist = 1;
    if (!f.Dialogue(preset)) return false;
    f.Signale_Si_Vide = true;
    // The first observation of a file goes under a station named after the file, unless
    // a station line names one first.
    e->Station_En_Attente = true;
    e->Station = Nom_Du_Fichier(f.Fichier());
    e->Unites = Unites_Du_Fichier(f.Fichier());
    while (f.Ligne_Suivante()) Ligne(f, *e);
    return true;
  });
}
