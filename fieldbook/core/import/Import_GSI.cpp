// Leica GSI-8 and GSI-16 files: lines of words "IIbbbbS" + 8 or 16 data characters,
// separated by one blank; word 11 names the point ("!", "#" or "?" before a station's
// name), 21 and 22 hold the horizontal direction and the zenith angle in 0.00001 gon, 31
// the slope distance in millimetres, 87 and 88 the target and instrument heights in
// millimetres. The face is told by the zenith angle.
#include <memory>

#include "Blancs.h"
#include "Cp1252.h"
#include "Fichiers.h"
#include "Import.h"

namespace {

// The working values of one run (heights start again with each file).
struct Etat_GSI {
  std::string Station;
  bool Station_En_Attente = false;
  double HApp = 0, HVise = 0;
  Lecture_Import Hz, V, Distance;
};

// The words of a line whose data length is `longueur`.
class Ligne_GSI {
 public:
  Ligne_GSI(const std::string& ligne, size_t longueur) : ligne_(ligne), longueur_(longueur) {}

  // The word of this index: its characters (7 + L, fewer for a word cut by the end of the
  // line); false when the line holds no such word.
  bool Mot(int index, std::string_view& mot) const {
    for (size_t p = 0; p < ligne_.size(); p += longueur_ + 8) {
      std::string_view m = std::string_view(ligne_).substr(p, longueur_ + 7);
      if (m.size() >= 2 && m[0] >= '0' && m[0] <= '9' && m[1] >= '0' && m[1] <= '9' &&
          (m[0] - '0') * 10 + (m[1] - '0') == index) {
        mot = m;
        return true;
      }
    }
    return false;
  }
  // A whole word: 7 + L characters.
  size_t Taille_Mot() const { return longueur_ + 7; }

 private:
  const std::string& ligne_;
  size_t longueur_;
};

std::string Nom_Du_Fichier(const std::filesystem::path& chemin) {
  std::string nom = plateforme::Utf8_Vers_Cp1252(plateforme::Partie_Fichier(chemin.string()));
  size_t point = nom.find('.');
  return point != std::string::npos && point < 8 ? nom.substr(0, point) : nom;
}

// A numeric word: the sign (position 7) and the data, as a decimal number. A word cut
// short by the end of the line, or that does not convert, is reported and not read.
bool Reel(Import_Fichiers& f, const Ligne_GSI& l, int index, double& valeur) {
  std::string_view mot;
  if (!l.Mot(index, mot)) return false;
  if (mot.size() < l.Taille_Mot()) {
    f.Signale("mot " + std::to_string(index) + " tronqué");
    return false;
  }
  return f.Convertit(mot.substr(6), valeur);
}

void Ligne(Import_Fichiers& f, Etat_GSI& e) {
  std::string& l = f.LigneCourante;
  // Characters before the first digit 1 to 9 (the '*' of GSI-16 lines) are dropped.
  size_t debut = l.find_first_of("123456789");
  l.erase(0, debut == std::string::npos ? l.size() : debut);
  if (l.empty()) return;
  // The data length from the first word; the last word of a line may have no blank after it.
  size_t blanc = l.find(' ');
  size_t fin_mot = blanc == std::string::npos ? l.size() : blanc;
  if (fin_mot != 15 && fin_mot != 23) {
    f.Ignore("lignes dont le premier mot n'a ni 8 ni 16 caractères de données");
    return;
  }
  const Ligne_GSI mots(l, fin_mot - 7);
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
  e.Hz.Lu = Reel(f, mots, 21, v);
  if (e.Hz.Lu) e.Hz.Valeur = v / 100000;
  bool zenith = Reel(f, mots, 22, v);
  e.V.Lu = zenith;
  if (zenith) e.V.Valeur = v / 100000;
  e.Distance.Lu = false;
  if (Reel(f, mots, 31, v)) {
    e.Distance.Valeur = v / 1000;
    e.Distance.Lu = v > 100;  // 0.1 m or less is no distance
  }
  if (Reel(f, mots, 87, v)) e.HVise = v / 1000;
  if (Reel(f, mots, 88, v)) e.HApp = v / 1000;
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
    while (f.Ligne_Suivante()) Ligne(f, *e);
    return true;
  });
}
