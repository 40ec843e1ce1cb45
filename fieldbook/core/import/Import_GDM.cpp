// Geodimeter job files: each line a label number, "=" and a value. 2 station, 3 instrument
// height, 5 target, 6 target height, 7 horizontal direction, 8 zenith angle, 9 slope
// distance, 33 prism constant (m), 50 and 53 the job, 62 no horizontal direction for the
// rest of this target.
#include "Blancs.h"
#include "Cp1252.h"
#include "Import_Libelles.h"
#include "Nombres.h"

namespace {

// The label and the value of a line; false for a line without "=".
bool Decoupe(const std::string& ligne, std::string& libelle, std::string& valeur) {
  size_t egal = ligne.find('=');
  if (egal == std::string::npos) return false;
  libelle = ligne.substr(0, egal);
  valeur = ligne.substr(egal + 1);
  return true;
}

bool Libelle(const std::string& texte, int32_t& n) { return plateforme::Lit_Entier(plateforme::Sans_Blancs(texte), n); }

// The job's name, read ahead up to the first station or target line, for the caption
// of the precision dialog.
std::string Titre(const std::filesystem::path& chemin) {
  plateforme::Lecteur_Lignes l;
  std::string titre = "Import", ligne, libelle, valeur;
  if (!l.Ouvre(chemin)) return titre;
  while (l.Lit_Ligne(ligne)) {
    int32_t n;
    if (!Decoupe(ligne, libelle, valeur) || !Libelle(libelle, n)) continue;
    if (n == 2 || n == 5) break;
    if (n == 50) titre = "Job : " + plateforme::Cp1252_Vers_Utf8(valeur);
    if (n == 53) {
      titre += ' ';
      titre += plateforme::Cp1252_Vers_Utf8(valeur);
    }
  }
  return titre;
}

void Ligne(Import_Fichiers& f, Etat_Libelles& e) {
  std::string libelle, valeur;
  if (!Decoupe(f.LigneCourante, libelle, valeur)) {
    if (!plateforme::Que_Des_Blancs(f.LigneCourante)) f.Ignore("lignes sans « = »");
    return;
  }
  int32_t n;
  if (!Libelle(libelle, n)) {
    f.Signale("le libellé n'est pas un entier");
    return;
  }
  // A value of the line, taken when it converts and, for a reading or a height, is
  // plausible (reported otherwise: the value before it stays).
  auto nombre = [&](double& cible, const Genre_Valeur* genre) {
    double v;
    if (!f.Convertit(plateforme::Sans_Blancs(valeur), v)) return false;
    if (genre && !f.Plausible(*genre, v, "libellé " + std::to_string(n))) return false;
    cible = v;
    return true;
  };
  const Genre_Valeur angle = Genre_Valeur::Angle, distance = Genre_Valeur::Distance, hauteur = Genre_Valeur::Hauteur;
  switch (n) {
    case 2: Station_Libelles(f, e, valeur, true); break;
    case 3: nombre(e.HApp, &hauteur); break;
    case 5:
      Visee_Libelles(f, e, valeur, true);
      e.Hz_Permis = true;
      break;
    case 6: nombre(e.HVise, &hauteur); break;
    case 7:
      if (e.Hz_Permis && nombre(e.Hz.Valeur, &angle)) e.Hz.Lu = true;
      break;
    case 8:
      if (nombre(e.V.Valeur, &angle)) {
        e.V.Lu = true;
        e.CG = e.V.Valeur < 200;
      }
      break;
    case 9:
      if (nombre(e.Distance.Valeur, &distance)) e.Distance.Lu = true;
      break;
    case 33: nombre(e.Prisme, nullptr); break;
    case 62: e.Hz_Permis = false; break;
    case 50:
    case 53: break;
    default: f.Ignore("lignes de libellé " + std::to_string(n) + " ignorées"); break;
  }
}

}  // namespace

void ImporteGDM(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers) {
  Importe_Libelles(c, ui, fichiers, nullptr, Titre, Ligne, true);
}
