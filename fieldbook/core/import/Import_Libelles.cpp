/*
 * Collects a target's readings, which arrive over several lines, in one Etat_Libelles. It stores
 * them as one face observation when a station line or a new target line arrives, or when the file
 * ends. Importe_Libelles resets the per-file values and shows the precision dialog. It then hands
 * each line to the format's reader, which calls Station_Libelles and Visee_Libelles.
 */
#include "Import_Libelles.h"

#include <memory>

#include "Blancs.h"

void Range_Visee(Import_Fichiers& f, Etat_Libelles& e, bool avec_prisme) {
  // Nothing is stored without a pending target, so a station line first or two station lines in a
  // row store nothing. The flag is cleared before storing so that a second call cannot store the
  // same target twice.
  if (!e.En_Attente) return;
  e.En_Attente = false;
  Observation_Face o;
  o.Cote = e.CG ? CG : CD;
  o.Vise = e.Vise;
  o.Hz = e.Hz;
  o.V = e.V;
  o.Distance = e.Distance;
  if (avec_prisme) {
    // With a prism constant of 0.03 read, 0.03 is taken off the distance and o.Prisme gets 30.
    o.Distance.Valeur -= e.Prisme;
    o.Prisme = e.Prisme * 1000;
  }
  o.Station = e.Station;
  o.HApp = e.HApp;
  o.HVise = e.HVise;
  if (f.RangeMesure(o)) f.Nom_Lu(o.Vise);
}

void Station_Libelles(Import_Fichiers& f, Etat_Libelles& e, const std::string& nom, bool avec_prisme) {
  Range_Visee(f, e, avec_prisme);
  e.Station = plateforme::Sans_Blancs(nom);
  f.Station(e.Station);
}

void Visee_Libelles(Import_Fichiers& f, Etat_Libelles& e, const std::string& nom, bool avec_prisme) {
  Range_Visee(f, e, avec_prisme);
  e.En_Attente = true;
  e.Vise = plateforme::Sans_Blancs(nom);
  // Each reading is marked unread, so a target whose lines lack one does not take the previous
  // target's value.
  e.Hz.Lu = e.V.Lu = e.Distance.Lu = false;
}

void Importe_Libelles(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers,
                      std::string (*refus)(const std::filesystem::path&),
                      std::string (*titre)(const std::filesystem::path&),
                      void (*ligne)(Import_Fichiers&, Etat_Libelles&), bool avec_prisme) {
  // The state is shared, so the lambda, which copies the pointer, sees one state across all the
  // files.
  auto e = std::make_shared<Etat_Libelles>();
  Importe(c, ui, fichiers, [&ui, e, refus, titre, ligne, avec_prisme](Import_Fichiers& f) {
    if (refus) {
      const std::string r = refus(f.Fichier());
      if (!r.empty()) {
        ui.Boite_Message(r);
        return false;
      }
    }
    // Heights, prism constant and units start again with each file; the station name and the face
    // carry over.
    e->HApp = e->HVise = e->Prisme = 0;
    e->Longueur = 1;
    e->Angle = 'G';
    Saisie_Import preset;
    preset.Titre = titre(f.Fichier());
    preset.RGHorz = preset.RGVert = preset.RGDist = 1;
    if (!f.Dialogue(preset)) return false;
    f.Signale_Si_Vide = true;
    e->En_Attente = false;
    while (f.Ligne_Suivante()) ligne(f, *e);
    Range_Visee(f, *e, avec_prisme);
    return true;
  });
}
