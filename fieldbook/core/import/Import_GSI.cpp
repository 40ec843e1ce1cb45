// Leica GSI-8 and GSI-16 files: lines of words "IIbbbuS" + 8 or 16 data characters,
// separated by one blank; word 11 names the point ("!", "#" or "?" before a station's
// name), 21 and 22 hold the horizontal direction and the zenith angle, 31 the slope
// distance, 87 and 88 the target and instrument heights. A station line carries the
// set-up: its 87 and 88 stand for the measurements that follow, and a station line without
// 88 starts from an instrument height of 0. Position 6 of an angle or
// length word ("u") gives the unit of its data; a file whose words carry none is read in
// 0.00001 gon and millimetres. The face is told by the zenith angle. Every other word is
// named in the file's account, once per index; lines of code blocks (word 41 without word
// 11) are not read as stations, and the account says so.
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <set>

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
  // The file's code blocks (their number and first line), and whether measurements went
  // under the station named after the file, which no station line has replaced.
  int Blocs_De_Code = 0, Premier_Bloc = 0;
  bool Station_Du_Fichier = false, Mesures_Du_Fichier = false;
};

// What the account calls a word that the reader does not use (on a station line when
// `station`, where readings are not taken).
std::string Nom_Du_Mot(int index, bool station) {
  if (station && (index == 21 || index == 22 || index == 31)) return " (lecture d'une ligne de station)";
  switch (index) {
    case 12: return " (numéro de série de l'instrument)";
    case 13: return " (type d'instrument)";
    case 19: return " (date et heure)";
    case 32: return " (distance horizontale ; l'import prend la distance inclinée du mot 31)";
    case 33: return " (dénivelée)";
    case 41: return " (code)";
    case 51: return " (ppm et constante de prisme)";
    case 58: return " (constante de prisme)";
    case 59: return " (ppm)";
    case 81: return " (coordonnée est de la cible)";
    case 82: return " (coordonnée nord de la cible)";
    case 83: return " (altitude de la cible)";
    case 84: return " (coordonnée est de la station)";
    case 85: return " (coordonnée nord de la station)";
    case 86: return " (altitude de la station)";
    default: break;
  }
  if (index >= 42 && index <= 49) return " (information " + std::to_string(index - 41) + " d'un code)";
  if (index >= 71 && index <= 79) return " (remarque " + std::to_string(index - 70) + ")";
  return {};
}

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

enum class Conversion { Faite, Unite_Inconnue, Mal_Ecrite, Minutes_Fausses };

// The data of an angle or length word in gon or metres, by its unit digit. Degrees,
// minutes and seconds are read from the data's digits (`chiffres`, without the sign).
Conversion Convertit_Unite(Genre g, char unite, double donnee, std::string_view chiffres, double& valeur) {
  constexpr double Pied = 0.3048;  // metres
  if (g == Longueur) {
    switch (unite) {
      case '0': valeur = donnee / 1000; return Conversion::Faite;           // metres, mm
      case '1': valeur = donnee / 1000 * Pied; return Conversion::Faite;    // feet, 1/1000 ft
      case '6': valeur = donnee / 10000; return Conversion::Faite;          // metres, 0.1 mm
      case '7': valeur = donnee / 10000 * Pied; return Conversion::Faite;   // feet, 1/10000 ft
      case '8': valeur = donnee / 100000; return Conversion::Faite;         // metres, 0.01 mm
      default: return Conversion::Unite_Inconnue;
    }
  }
  switch (unite) {
    case '2': valeur = donnee / 100000; return Conversion::Faite;              // gon, 0.00001
    case '3': valeur = donnee / 100000 * 400 / 360; return Conversion::Faite;  // decimal degrees, 0.00001
    case '5': valeur = donnee / 10000 * 400 / 6400; return Conversion::Faite;  // mil, 0.0001
    case '4': {
      // Degrees, minutes, seconds and tenths of a second: DDDMMSSs.
      std::string t(chiffres);
      if (t.size() < 6) t.insert(0, 6 - t.size(), '0');
      double v;
      bool hors_59;
      if (!Sexagesimal_Vers_Gon(std::string_view(t).substr(0, t.size() - 5), std::string_view(t).substr(t.size() - 5),
                                v, hors_59))
        return Conversion::Mal_Ecrite;
      if (hors_59) return Conversion::Minutes_Fausses;
      valeur = donnee < 0 ? -v : v;
      return Conversion::Faite;
    }
    default: return Conversion::Unite_Inconnue;
  }
}

// A numeric word in gon or metres: the sign (position 7) and the data as a decimal number,
// in the unit its position 6 gives. A word cut short by the end of the line, that does not
// convert, or whose unit cannot be converted is reported and not read.
bool Reel(Import_Fichiers& f, const Etat_GSI& e, const Ligne_GSI& l, int index, double& valeur) {
  std::string_view mot;
  if (!l.Mot(index, mot)) return false;
  const std::string nom_mot = "mot " + std::to_string(index);
  if (mot.size() < l.Taille_Mot()) {
    f.Signale(nom_mot + " tronqué");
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
  double v;
  switch (Convertit_Unite(g, unite, donnee, mot.substr(7), v)) {
    case Conversion::Faite: valeur = v; return true;
    case Conversion::Unite_Inconnue: f.Ignore(mots + " d'unité " + unite + ", qui ne se convertit pas, non lus"); break;
    case Conversion::Mal_Ecrite: f.Signale(nom_mot + " : degrés, minutes et secondes qui ne sont pas des chiffres"); break;
    case Conversion::Minutes_Fausses: f.Signale(nom_mot + " : minutes ou secondes au-delà de 59"); break;
  }
  return false;
}

// A reading or a height of the line, in gon or metres, taken when it is plausible.
bool Valeur(Import_Fichiers& f, const Etat_GSI& e, const Ligne_GSI& l, int index, Genre_Valeur genre,
            double& valeur) {
  double v;
  if (!Reel(f, e, l, index, v) || !f.Plausible(genre, v, "mot " + std::to_string(index))) return false;
  valeur = v;
  return true;
}

// The words of a line that the reader does not use, named in the account once per index
// for the file (`lus`: those it uses on a line of this kind).
void Mots_Non_Lus(Import_Fichiers& f, const Ligne_GSI& l, std::initializer_list<int> lus, bool station) {
  std::set<int> vus;
  l.Pour_Chaque_Mot([&](int index, std::string_view m) {
    if (plateforme::Que_Des_Blancs(m)) return true;
    bool lu = false;
    for (int i : lus) lu = lu || i == index;
    if (!lu && vus.insert(index).second)
      f.Ignore(index < 0 ? std::string("mots sans numéro lisible non lus")
                         : "mots " + std::to_string(index) + Nom_Du_Mot(index, station) + " non lus");
    return true;
  });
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
    // A code block (41 the code, 42 to 49 its information) may stand for a station or for
    // anything else: it is not read, and the file's account says so once.
    if (mots.Mot(41, mot)) {
      if (e.Blocs_De_Code++ == 0) e.Premier_Bloc = f.NumeroLigne;
    } else {
      f.Ignore("lignes sans numéro de point (mot 11)");
    }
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
    e.Station_Du_Fichier = false;
  }
  if (e.Station_En_Attente) {
    f.Station(e.Station);
    e.Station_En_Attente = false;
  }
  double v;
  if (ligne_station) {
    // The set-up: its heights stand for the measurements that follow, until a line gives
    // others. The instrument height of the station before belongs to another set-up: a
    // station line without word 88 starts from 0. The target height is the reflector's,
    // which the instrument keeps from one set-up to the next.
    e.HApp = 0;
    if (Valeur(f, e, mots, 87, Genre_Valeur::Hauteur, v)) e.HVise = v;
    if (Valeur(f, e, mots, 88, Genre_Valeur::Hauteur, v)) e.HApp = v;
    Mots_Non_Lus(f, mots, {11, 87, 88}, true);
    return;
  }
  e.Hz.Lu = Valeur(f, e, mots, 21, Genre_Valeur::Angle, v);
  if (e.Hz.Lu) e.Hz.Valeur = v;
  e.V.Lu = Valeur(f, e, mots, 22, Genre_Valeur::Angle, v);
  if (e.V.Lu) e.V.Valeur = v;
  e.Distance.Lu = false;
  if (Reel(f, e, mots, 31, v)) {
    if (v >= 0 && v <= 0.1) {
      e.Distance.Valeur = v;  // 0.1 m or less is no distance: the instrument measured none
    } else if (f.Plausible(Genre_Valeur::Distance, v, "mot 31")) {
      e.Distance.Valeur = v;
      e.Distance.Lu = true;
    }
  }
  if (Valeur(f, e, mots, 87, Genre_Valeur::Hauteur, v)) e.HVise = v;
  if (Valeur(f, e, mots, 88, Genre_Valeur::Hauteur, v)) e.HApp = v;
  Mots_Non_Lus(f, mots, {11, 21, 22, 31, 87, 88}, false);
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
  if (!f.RangeMesure(o)) return;
  f.Point(nom);
  if (e.Station_Du_Fichier) e.Mesures_Du_Fichier = true;
}

// The account's line on the file's code blocks.
void Blocs_De_Code(Import_Fichiers& f, const Etat_GSI& e, const std::string& station_du_fichier) {
  if (e.Blocs_De_Code == 0) return;
  const bool un = e.Blocs_De_Code == 1;
  std::string t = "Le fichier contient " + std::to_string(e.Blocs_De_Code) + (un ? " bloc" : " blocs") +
                  " de code (mot 41, ligne " + std::to_string(e.Premier_Bloc) + (un ? ")" : " et suivantes)") +
                  (un ? ", qui n'est pas lu comme une station" : ", qui ne sont pas lus comme des stations");
  if (e.Mesures_Du_Fichier)
    t += std::string(e.Station_Du_Fichier ? " : ses mesures sont rangées"
                                          : " : les mesures qui précèdent sa première ligne de station sont rangées") +
         " sous la station " + plateforme::Cp1252_Vers_Utf8(station_du_fichier) + ", nommée d'après le fichier";
  f.Signale_Texte(t);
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
    e->Blocs_De_Code = e->Premier_Bloc = 0;
    e->Station_Du_Fichier = true;
    e->Mesures_Du_Fichier = false;
    const std::string station_du_fichier = e->Station;
    while (f.Ligne_Suivante()) Ligne(f, *e);
    Blocs_De_Code(f, *e, station_du_fichier);
    return true;
  });
}
