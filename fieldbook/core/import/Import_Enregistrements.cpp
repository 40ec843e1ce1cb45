#include "Import_Enregistrements.h"

#include <cmath>
#include <memory>

#include "Cp1252.h"
#include "Fichiers.h"
#include "Formate.h"
#include "Nombres.h"

namespace {

// The working values of one run; heights and prism constant start again with each file.
struct Etat_Enregistrements {
  std::string Station;
  double HApp = 0, HVise = 0, Prisme = 0;
  double Date = 0;
  // The file's units: gon and metres per unit of its angles and lengths.
  double Angle = 1, Longueur = 1;
};

// The units that an SDR33 header declares (column 41 angles, 42 lengths; blank or
// missing: gon and metres, as files without them were always read). A code the reader
// cannot convert gives the message that refuses the file.
std::string Unites_En_Tete(const std::string& entete, const std::string& fichier, Etat_Enregistrements& e) {
  constexpr double Pied = 0.3048;  // m
  const char angle = entete.size() > 40 ? entete[40] : ' ';
  const char longueur = entete.size() > 41 ? entete[41] : ' ';
  switch (angle) {
    case ' ': case '2': e.Angle = 1; break;
    case '1': e.Angle = 400.0 / 360; break;
    case '4': e.Angle = 400.0 / 6400; break;
    default:
      return plateforme::Formate("Le fichier %s donne ses angles dans l'unité de code %s (colonne 41 de la ligne 1), "
                                 "que l'import ne sait pas convertir (1 degrés, 2 gon, 4 mils) : il n'est pas importé",
                                 {fichier, plateforme::Cp1252_Vers_Utf8(std::string(1, angle))});
  }
  switch (longueur) {
    case ' ': case '1': e.Longueur = 1; break;
    case '2': e.Longueur = Pied; break;
    default:
      return plateforme::Formate("Le fichier %s donne ses longueurs dans l'unité de code %s (colonne 42 de la ligne 1), "
                                 "que l'import ne sait pas convertir (1 mètres, 2 pieds) : il n'est pas importé",
                                 {fichier, plateforme::Cp1252_Vers_Utf8(std::string(1, longueur))});
  }
  return {};
}

// A reading or a height in its columns, converted by `facteur` into gon or metres, taken
// only when plausible (reported otherwise).
bool Valeur(Import_Fichiers& f, int colonne, double facteur, Genre_Valeur genre, double& valeur) {
  double v;
  if (!f.LitReel(colonne, 16, v)) return false;
  v *= facteur;
  if (!f.Plausible(genre, v, "colonnes " + std::to_string(colonne) + "-" + std::to_string(colonne + 15))) return false;
  valeur = v;
  return true;
}

bool Enregistrement(const std::string& ligne, const char* type, const char* drapeaux) {
  return ligne.size() >= 4 && ligne.compare(0, 2, type, 2) == 0 && ligne.compare(2, 2, drapeaux, 2) == 0;
}

// "Date MM-DD-YYYY" anywhere in the line, then "Time HH:MM:SS" after it.
void Date_Heure(Import_Fichiers& f, Etat_Enregistrements& e) {
  const std::string& l = f.LigneCourante;
  size_t p = l.find("Date ");
  size_t t = p == std::string::npos ? std::string::npos : l.find("Time ", p + 15);
  if (p == std::string::npos || t == std::string::npos) {
    f.Signale(p == std::string::npos ? "« Date » absente" : "« Time » absente");
    return;
  }
  auto champ = [&](size_t debut, size_t n, int32_t& v) {
    std::string texte = debut < l.size() ? l.substr(debut, n) : std::string();
    return plateforme::Lit_Entier(texte, v);
  };
  int32_t mois, jour, annee, heure, minute, seconde;
  bool lus = champ(p + 5, 2, mois) && champ(p + 8, 2, jour) && champ(p + 11, 4, annee) && champ(t + 5, 2, heure) &&
             champ(t + 8, 2, minute) && champ(t + 11, 2, seconde);
  if (!lus || !date_carnet::Date_Valide(annee, mois, jour) || !date_carnet::Heure_Valide(heure, minute, seconde)) {
    f.Signale("date ou heure invalide, la date précédente est gardée");
    return;
  }
  e.Date = date_carnet::Encode(annee, mois, jour, heure, minute, seconde);
}

void Observation(Import_Fichiers& f, Etat_Enregistrements& e, const Format_Enregistrements& format, Face face) {
  Precisions_Import& p = f.Donnees().Precisions;
  Observation_Face o;
  o.Cote = face;
  e.Station = f.Colonnes(5, 16);
  o.Vise = f.Colonnes(21, 16);
  // A precision of the file is taken only when the record can hold it (in mgon or mm, a
  // 32-bit real); otherwise the line is reported and the precision before it stays.
  auto precision = [&](bool lue, bool du_fichier, size_t colonne, double& cible) {
    double v;
    if (!lue || !format.Precisions || !du_fichier || !f.LitReel(colonne, 16, v)) return;
    if (std::isfinite(static_cast<float>(v * 1000)))
      cible = v;
    else
      f.Signale("précision hors limites");
  };
  // A reading left out (blank, not a number, not plausible) is not read, and its
  // precision is not taken either.
  o.Distance.Lu = Valeur(f, 37, e.Longueur, Genre_Valeur::Distance, o.Distance.Valeur);
  precision(o.Distance.Lu, p.DistDuFichier, 102, p.PrecDistCste);
  o.V.Lu = Valeur(f, 53, e.Angle, Genre_Valeur::Angle, o.V.Valeur);
  precision(o.V.Lu, p.VDuFichier, 118, p.PrecVInstr);
  o.Hz.Lu = Valeur(f, 69, e.Angle, Genre_Valeur::Angle, o.Hz.Valeur);
  precision(o.Hz.Lu, p.HzDuFichier, 134, p.PrecHzInstr);
  // A blank code column is no code: only a 5 in this record opens a round.
  int32_t code = 0;
  f.LitEntier(101, 1, code);
  o.Reference = code == 5;
  o.Station = e.Station;
  o.HApp = e.HApp;
  o.HVise = e.HVise;
  o.Date = e.Date;
  o.Prisme = e.Prisme;
  if (f.RangeMesure(o)) f.Point(o.Vise);
}

void Ligne(Import_Fichiers& f, Etat_Enregistrements& e, const Format_Enregistrements& format) {
  const std::string& l = f.LigneCourante;
  if (format.Dates && Enregistrement(l, "13", "TS")) {
    Date_Heure(f, e);
  } else if (Enregistrement(l, format.Station, format.Station + 2)) {
    e.HApp = 0;
    Valeur(f, format.Colonne_Hauteur_Station, e.Longueur, Genre_Valeur::Hauteur, e.HApp);
    f.Station(f.Colonnes(5, 16));
  } else if (Enregistrement(l, format.Hauteurs, format.Hauteurs + 2)) {
    e.HVise = 0;
    e.Prisme = 0;
    Valeur(f, 5, e.Longueur, Genre_Valeur::Hauteur, e.HVise);
    f.LitReel(21, 16, e.Prisme);  // mm
  } else if (Enregistrement(l, format.Observation, "F1")) {
    Observation(f, e, format, CG);
  } else if (Enregistrement(l, format.Observation, "F2")) {
    Observation(f, e, format, CD);
  }
}

}  // namespace

void Importe_Enregistrements(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers,
                             const Format_Enregistrements& format) {
  auto e = std::make_shared<Etat_Enregistrements>();
  Importe(c, ui, fichiers, [&ui, e, &format](Import_Fichiers& f) {
    e->HApp = e->HVise = e->Prisme = 0;
    // The first line says what the file is; a file of another kind stops the import.
    const std::string signature = format.Signature;
    if (!f.Ligne_Suivante() || !Enregistrement(f.LigneCourante, "00", "NM") ||
        f.LigneCourante.compare(4, signature.size(), signature) != 0) {
      ui.Boite_Message("Fichier non conforme");
      f.Arret = true;
      return false;
    }
    e->Angle = e->Longueur = 1;
    if (format.Unites) {
      const std::string refus =
          Unites_En_Tete(f.LigneCourante, plateforme::Nom_Complet({}, f.Fichier().string()), *e);
      if (!refus.empty()) {
        ui.Boite_Message(refus);
        return false;
      }
    }
    // A second line holding the job names the dialog; any other is read as a record.
    Saisie_Import preset;
    preset.RGHorz = format.RGHorz;
    preset.RGVert = format.RGVert;
    preset.RGDist = format.RGDist;
    bool en_attente = f.Ligne_Suivante();
    if (en_attente && Enregistrement(f.LigneCourante, "10", "NM")) {
      preset.Titre = "Job : " + plateforme::Cp1252_Vers_Utf8(f.LigneCourante.substr(4, 16));
      en_attente = false;
    }
    if (!f.Dialogue(preset)) return false;
    if (en_attente) Ligne(f, *e, format);
    while (f.Ligne_Suivante()) Ligne(f, *e, format);
    return true;
  });
}
