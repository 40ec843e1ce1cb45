// Topcon GTS-7 files: a keyword in the first 8 characters, then comma-separated fields.
// "STN" station and instrument height, "BS", "SS", "FS" a target and its height, "HV"
// horizontal direction and zenith angle, "SD" the same and the slope distance, "JOB" the job.
#include "Blancs.h"
#include "Cp1252.h"
#include "Fichiers.h"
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
  if (m == "STN") {
    // A station line without its height still makes its station, so that what follows
    // stays under it.
    if (c.empty()) {
      assez(2);
      return;
    }
    double h = 0;
    if (assez(2)) f.Convertit(c[1], h);
    Station_Libelles(f, e, c[0], false);
    e.HApp = h;
  } else if (m == "BS" || m == "SS" || m == "FS") {
    if (!assez(1)) return;
    double h = e.HVise;
    if (c.size() >= 2 && !f.Convertit(c[1], h)) h = e.HVise;
    Visee_Libelles(f, e, c[0], false);
    e.HVise = h;
  } else if (m == "HV" || m == "SD") {
    const size_t n = m == "HV" ? 2 : 3;
    double v[3] = {0, 0, 0};
    if (!assez(n)) return;
    for (size_t k = 0; k < n; ++k)
      if (!f.Convertit(c[k], v[k])) return;
    e.Hz = {v[0], true};
    e.V = {v[1], true};
    e.CG = v[1] < 200;
    if (n == 3) e.Distance = {v[2], true};
  } else if (m == "JOB") {
    assez(1);
  } else if (!m.empty()) {
    f.Ignore("lignes « " + plateforme::Cp1252_Vers_Utf8(m) + " » ignorées");
  }
}

}  // namespace

void ImporteGTS(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers) {
  Importe_Libelles(c, ui, fichiers, Titre, Ligne, false);
}
