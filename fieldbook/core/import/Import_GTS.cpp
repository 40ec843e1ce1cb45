// Topcon GTS-7 files: a keyword in the first 8 characters, then comma-separated fields.
// "STN" station and instrument height, "BS", "SS", "FS" a target and its height, "HV"
// horizontal direction and zenith angle, "SD" the same and the slope distance, "JOB" the
// job, "UNITS" the units of what follows: lengths (M metres, F feet), then angles (G gon,
// D degrees written DDD.MMSS). A file without it is read in metres and gon.
#include <cctype>

#include "Blancs.h"
#include "Cp1252.h"
#include "Fichiers.h"
#include "Formate.h"
#include "Import_Libelles.h"

namespace {

std::string Mot_Cle(const std::string& ligne) {
  return std::string(plateforme::Sans_Blancs(std::string_view(ligne).substr(0, 8)));
}

// The fields from column 9 as comma text: commas, and blanks or control characters
// outside double quotes, separate; a quoted field may hold them, "" standing for ".
std::vector<std::string> Champs(const std::string& ligne) {
  std::vector<std::string> r;
  if (ligne.size() <= 8) return r;
  const std::string t = ligne.substr(8);
  auto blanc = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t i = 0;
  while (i < t.size() && blanc(t[i])) ++i;
  while (i < t.size()) {
    std::string champ;
    if (t[i] == '"') {
      ++i;
      while (i < t.size()) {
        if (t[i] == '"') {
          if (i + 1 < t.size() && t[i + 1] == '"') {
            champ += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        champ += t[i++];
      }
    } else {
      while (i < t.size() && t[i] != ',' && !blanc(t[i])) champ += t[i++];
    }
    r.push_back(champ);
    while (i < t.size() && blanc(t[i])) ++i;
    if (i < t.size() && t[i] == ',') {
      ++i;
      while (i < t.size() && blanc(t[i])) ++i;
      if (i == t.size()) r.emplace_back();  // a comma at the end leaves an empty field
    }
  }
  return r;
}

// The units of a "UNITS" line. False for a unit the reader cannot convert, with `refus`
// saying which and `connues` those it converts.
bool Unites(const std::vector<std::string>& c, double& longueur, char& angle, std::string& refus,
            std::string& connues) {
  constexpr double Pied = 0.3048;  // m
  auto lettre = [](const std::string& t) {
    return t.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(t[0]))) : '?';
  };
  if (!c.empty() && !c[0].empty()) {
    switch (lettre(c[0])) {
      case 'M': longueur = 1; break;
      case 'F': longueur = Pied; break;
      default:
        refus = "ses longueurs dans l'unité « " + plateforme::Cp1252_Vers_Utf8(c[0]) + " »";
        connues = "M mètres, F pieds";
        return false;
    }
  }
  if (c.size() >= 2 && !c[1].empty()) {
    switch (lettre(c[1])) {
      case 'G':
      case 'D': angle = lettre(c[1]); break;
      default:
        refus = "ses angles dans l'unité « " + plateforme::Cp1252_Vers_Utf8(c[1]) + " »";
        connues = "G gon, D degrés";
        return false;
    }
  }
  return true;
}

// The file read ahead: every "UNITS" line names units the reader converts; otherwise the
// message that refuses the file.
std::string Refus(const std::filesystem::path& chemin) {
  plateforme::Lecteur_Lignes l;
  std::string ligne;
  if (!l.Ouvre(chemin)) return {};
  double longueur = 1;
  char angle = 'G';
  for (int numero = 1; l.Lit_Ligne(ligne); ++numero) {
    if (Mot_Cle(ligne) != "UNITS") continue;
    std::string refus, connues;
    if (!Unites(Champs(ligne), longueur, angle, refus, connues))
      return plateforme::Formate("Le fichier %s donne %s (ligne %s : %s), que l'import ne sait pas convertir (%s) : il "
                                 "n'est pas importé",
                                 {plateforme::Nom_Complet({}, chemin.string()), refus, std::to_string(numero),
                                  plateforme::Cp1252_Vers_Utf8(plateforme::Sans_Blancs(ligne.substr(0, 80))), connues});
  }
  return {};
}

// An angle of the file in gon: as it stands, or from degrees written DDD.MMSS.
bool Angle(Import_Fichiers& f, const Etat_Libelles& e, const std::string& texte, double& gon) {
  if (e.Angle == 'G') return f.Convertit(texte, gon);
  std::string_view t = plateforme::Sans_Blancs(texte);
  const bool negatif = !t.empty() && t[0] == '-';
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
  const size_t point = t.find('.');
  const std::string_view degres = t.substr(0, point), reste = point == std::string_view::npos ? "" : t.substr(point + 1);
  bool hors_59;
  double v;
  const std::string montre = plateforme::Cp1252_Vers_Utf8(texte.substr(0, 40));
  if (!Sexagesimal_Vers_Gon(degres, reste, v, hors_59)) {
    f.Signale("« " + montre + " » n'est pas un angle en degrés, minutes et secondes");
    return false;
  }
  if (hors_59) {
    f.Signale("« " + montre + " » : minutes ou secondes au-delà de 59");
    return false;
  }
  gon = negatif ? -v : v;
  return true;
}

// A length of the file in metres.
bool Longueur(Import_Fichiers& f, const Etat_Libelles& e, const std::string& texte, double& metres) {
  double v;
  if (!f.Convertit(texte, v)) return false;
  metres = v * e.Longueur;
  return true;
}

std::string Titre(const std::filesystem::path& chemin) {
  plateforme::Lecteur_Lignes l;
  std::string titre = "Import", ligne;
  if (!l.Ouvre(chemin)) return titre;
  while (l.Lit_Ligne(ligne)) {
    std::string m = Mot_Cle(ligne);
    if (m == "STN" || m == "BS" || m == "SS" || m == "FS") break;
    if (m == "JOB") {
      auto c = Champs(ligne);
      if (!c.empty()) titre = "Job : " + plateforme::Cp1252_Vers_Utf8(c[0]);
    }
  }
  return titre;
}

void Ligne(Import_Fichiers& f, Etat_Libelles& e) {
  const std::string m = Mot_Cle(f.LigneCourante);
  const std::vector<std::string> c = Champs(f.LigneCourante);
  auto assez = [&](size_t n) {
    if (c.size() >= n) return true;
    f.Signale("« " + m + " » attend " + std::to_string(n) + " champ" + (n > 1 ? "s" : ""));
    return false;
  };
  const Genre_Valeur hauteur = Genre_Valeur::Hauteur;
  if (m == "STN") {
    // A station line without its height still makes its station, so that what follows
    // stays under it.
    if (c.empty()) {
      assez(2);
      return;
    }
    double h = 0;
    if (assez(2) && (!Longueur(f, e, c[1], h) || !f.Plausible(hauteur, h, "hauteur de l'instrument"))) h = 0;
    Station_Libelles(f, e, c[0], false);
    e.HApp = h;
  } else if (m == "BS" || m == "SS" || m == "FS") {
    if (!assez(1)) return;
    double h = e.HVise;
    if (c.size() >= 2 && (!Longueur(f, e, c[1], h) || !f.Plausible(hauteur, h, "hauteur visée"))) h = e.HVise;
    Visee_Libelles(f, e, c[0], false);
    e.HVise = h;
  } else if (m == "HV" || m == "SD") {
    const size_t n = m == "HV" ? 2 : 3;
    double v[3] = {0, 0, 0};
    if (!assez(n)) return;
    if (!Angle(f, e, c[0], v[0]) || !Angle(f, e, c[1], v[1]) || (n == 3 && !Longueur(f, e, c[2], v[2]))) return;
    // A reading that is not plausible is left out; the others of the line are taken.
    if (f.Plausible(Genre_Valeur::Angle, v[0], "direction")) e.Hz = {v[0], true};
    if (f.Plausible(Genre_Valeur::Angle, v[1], "angle zénithal")) {
      e.V = {v[1], true};
      e.CG = v[1] < 200;
    }
    if (n == 3 && f.Plausible(Genre_Valeur::Distance, v[2], "distance")) e.Distance = {v[2], true};
  } else if (m == "JOB") {
    assez(1);
  } else if (m == "UNITS") {
    std::string refus, connues;
    Unites(c, e.Longueur, e.Angle, refus, connues);  // read ahead: the file holds no other
  } else if (!m.empty()) {
    f.Ignore("lignes « " + plateforme::Cp1252_Vers_Utf8(m) + " » ignorées");
  }
}

}  // namespace

void ImporteGTS(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers) {
  Importe_Libelles(c, ui, fichiers, Refus, Titre, Ligne, false);
}
