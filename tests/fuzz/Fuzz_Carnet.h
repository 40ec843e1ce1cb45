// What the fuzz targets of the field book share: an interface that answers every question
// (the import dialog by the input's first byte: read from the file, typed, or closed), and
// the checks that must hold after any input: a sound tree, records that save and read back
// to the same bytes, an export that is written unless it would hold no measure, and that
// holds nothing absurd; after an import, readings and heights that are plausible.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Carnet.h"
#include "Export.h"
#include "Fuzz_Commun.h"
#include "Imprime.h"
#include "Nombres.h"
#include "Saisie.h"
#include "Valeurs.h"

namespace fuzz {

class Interface_Fuzz : public Interface_Carnex {
 public:
  explicit Interface_Fuzz(uint8_t choix) : choix_(choix) {}
  void Boite_Message(const std::string&) override {}
  bool Confirmation(const std::string&) override { return true; }
  bool Avertissement(const std::string&) override { return true; }
  void Compte_Rendu(const std::string&, const std::vector<std::string>& lignes) override {
    if (lignes.empty()) __builtin_trap();
  }
  bool Dialogue_Import(Saisie_Import& s, Precisions_Import& p) override {
    const int k = dialogues_++;
    const uint8_t c = static_cast<uint8_t>(choix_ >> (k % 4));
    if ((c & 3) == 3) return false;  // closed by its close box
    if (c & 1) s.RGHorz = s.RGVert = s.RGDist = 1;
    return Lit_Saisie_Import(s, p);
  }

 private:
  uint8_t choix_;
  int dialogues_ = 0;
};

inline void Verifie(bool condition) {
  if (!condition) __builtin_trap();
}

// The tree and its records after any input; every measurement under a node of its own
// station.
// A measurement that the export leaves out: a name that cannot split into fields, a value
// that is not finite or not plausible.
inline bool Quelque_Mesure_Laissee(const Carnet& c) {
  bool laissee = false;
  c.ListeMesures.Parcours([&](const Noeud& n) {
    if (n.Est_Station()) return;
    const TMesure& r = *n.Mesure;
    if (!Nom_Utilisable(r.InfoStation.NomStation.Texte()) || !Nom_Utilisable(r.InfoVisee.NomVise.Texte())) laissee = true;
    for (int i = 0; i < 2; ++i)
      if ((r.Hz.Present(i) && !plateforme::Angle_Plausible(r.Hz.Lect[i].Valeur())) ||
          (r.V.Present(i) && !plateforme::Angle_Plausible(r.V.Lect[i].Valeur())))
        laissee = true;
    if (r.V.Une_Lecture() && !plateforme::Angle_Plausible(r.V.Moy.Valeur())) laissee = true;
    for (int i = 0; i < 3; ++i)
      if (r.Distances.Present(i) && !plateforme::Distance_Plausible(r.Distances.Lect[i].Valeur())) laissee = true;
    if (r.Distances.Une_Lecture() &&
        !plateforme::Distance_Plausible(r.Distances.Moy.Valeur() + r.Distances.ConstPrisme / 1000.0))
      laissee = true;
    if (!plateforme::Hauteur_Plausible(r.InfoStation.HApp) || !plateforme::Hauteur_Plausible(r.InfoVisee.HVise) ||
        !std::isfinite(r.Hz.PrecInstr) || !std::isfinite(r.V.PrecInstr) || !std::isfinite(r.Hz.PrecPoint) ||
        !std::isfinite(r.V.PrecPoint) || !std::isfinite(r.Distances.PrecCste) || !std::isfinite(r.Distances.PrecPpm) ||
        !std::isfinite(r.Hz.Moy.Valeur()) || !std::isfinite(r.V.Moy.Valeur()))
      laissee = true;
  });
  return laissee;
}

// Every line of an exported file: directions within one turn, zenith angles within one
// turn, distances above 0 and below 100 km, heights within ±1000 m.
inline void Verifie_Export(const std::filesystem::path& obs) {
  std::string t;
  Verifie(plateforme::Lit_Tout(obs, t));
  size_t debut = 0;
  while (debut < t.size()) {
    size_t fin = t.find("\r\n", debut);
    Verifie(fin != std::string::npos);
    const std::string ligne = t.substr(debut, fin - debut);
    debut = fin + 2;
    // Code (2), station (10), target (10), value (12), constant sigma (10), proportional
    // sigma (12), heights (10 each): the names cannot hold blanks, so the fields split.
    std::vector<std::string> champs;
    size_t p = 0;
    while (p < ligne.size()) {
      while (p < ligne.size() && ligne[p] == ' ') ++p;
      size_t q = ligne.find(' ', p);
      if (q == std::string::npos) q = ligne.size();
      if (q > p) champs.push_back(ligne.substr(p, q - p));
      p = q;
    }
    Verifie(champs.size() == 8);
    int32_t code = 0;
    double valeur = 0, hs = 0, hv = 0;
    Verifie(plateforme::Lit_Entier(champs[0], code) && plateforme::Lit_Reel(champs[3], valeur) &&
            plateforme::Lit_Reel(champs[6], hs) && plateforme::Lit_Reel(champs[7], hv));
    if (code == 5 || code == 7) Verifie(valeur >= 0 && valeur < 400);
    if (code == 6) Verifie(plateforme::Angle_Plausible(valeur));
    // The file's value, rounded to 0.1 mm, stays within the limits the record passed.
    if (code == 2 || code == 3) Verifie(valeur >= 0 && valeur <= plateforme::Distance_Lue_Maximale);
    Verifie(plateforme::Hauteur_Plausible(hs) && plateforme::Hauteur_Plausible(hv));
  }
}

inline void Verifie_Carnet(Carnet& c) {
  Interface_Fuzz ui(0);
  bool station_courante = c.NoeudStation == nullptr;
  for (const auto& s : c.ListeMesures.Stations()) {
    Verifie(s->Est_Station() && !s->Mesure);
    if (s.get() == c.NoeudStation) station_courante = true;
    struct Nom_Court station;  // the type, not quilom's function of that name
    station.Affecte_Utf8(s->Texte);
    for (const auto& m : s->Enfants) {
      Verifie(m->Parent == s.get() && m->Mesure && m->Enfants.empty());
      const TMesure& r = *m->Mesure;
      Verifie(r.InfoStation.NomStation.Texte() == station.Texte());
      Verifie(r.InfoStation.NomStation.Longueur <= 8 && r.InfoVisee.NomVise.Longueur <= 8);
      for (int i = 0; i < 2; ++i) {
        Verifie(!r.Hz.Present(i) || std::isfinite(r.Hz.Lect[i].Valeur()));
        Verifie(!r.V.Present(i) || std::isfinite(r.V.Lect[i].Valeur()));
      }
      Verifie(std::isfinite(r.InfoStation.HApp) && std::isfinite(r.InfoVisee.HVise));
    }
  }
  Verifie(station_courante);
  // Saved, read in a new field book and saved again: the same bytes.
  Verifie(EnregistreImprime(c, ui, Dossier() / "f.imp"));
  Carnet relu;
  Verifie(ChargeImprime(relu, ui, Dossier() / "f.imp"));
  Verifie(relu.ListeMesures.Nombre_Mesures() == c.ListeMesures.Nombre_Mesures());
  Verifie(EnregistreImprime(relu, ui, Dossier() / "g.imp"));
  std::string a, b;
  Verifie(plateforme::Lit_Tout(Dossier() / "f.imp", a) && plateforme::Lit_Tout(Dossier() / "g.imp", b) && a == b);
  // The export is written, unless it would hold no measure; what it holds is plausible.
  std::filesystem::remove(Dossier() / "f.obs");
  const bool exporte = ExporteObservations(c, ui, Dossier() / "f.obs");
  Verifie(exporte == std::filesystem::exists(Dossier() / "f.obs"));
  bool a_exporter = false;
  c.ListeMesures.Parcours([&](const Noeud& n) {
    if (!n.Est_Station() && (n.Mesure->Hz.Une_Lecture() || n.Mesure->V.Une_Lecture() || n.Mesure->Distances.Une_Lecture()))
      a_exporter = true;
  });
  Verifie(exporte || !a_exporter || Quelque_Mesure_Laissee(c));
  if (exporte) Verifie_Export(Dossier() / "f.obs");
}

// The readings an import stored: angles within one turn, distances above 0 and below
// 100 km, heights within ±1000 m.
inline void Verifie_Lectures(const Carnet& c) {
  c.ListeMesures.Parcours([&](const Noeud& n) {
    if (n.Est_Station()) return;
    const TMesure& r = *n.Mesure;
    for (int i = 0; i < 2; ++i) {
      Verifie(!r.Hz.Present(i) || plateforme::Angle_Plausible(r.Hz.Lect[i].Valeur()));
      Verifie(!r.V.Present(i) || plateforme::Angle_Plausible(r.V.Lect[i].Valeur()));
    }
    for (int i = 0; i < 3; ++i)
      Verifie(!r.Distances.Present(i) || plateforme::Distance_Plausible(r.Distances.Lect[i].Valeur()));
    Verifie(!r.Hz.Une_Lecture() || (r.Hz.Moy.Valeur() >= 0 && r.Hz.Moy.Valeur() < 400));
    Verifie(plateforme::Hauteur_Plausible(r.InfoStation.HApp) && plateforme::Hauteur_Plausible(r.InfoVisee.HVise));
  });
}

// An import of the input: cut into up to three files at the lines "@@@", read in one run.
template <class Importeur>
int Importe_Entree(const uint8_t* donnees, size_t taille, const std::string& extension, Importeur importe) {
  Ecrit_Fichiers(donnees, taille, extension);
  Carnet c;
  Interface_Fuzz ui(taille > 0 ? donnees[0] : 0);
  std::vector<std::filesystem::path> fichiers = {Dossier() / ("main" + extension), Dossier() / ("a" + extension)};
  importe(c, ui, fichiers);
  Verifie_Lectures(c);
  Verifie_Carnet(c);
  return 0;
}

}  // namespace fuzz
