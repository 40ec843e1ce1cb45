// What the fuzz targets of the field book share: an interface that answers every question
// (the import dialog by the input's first byte: read from the file, typed, or closed), and
// the checks that must hold after any input: a sound tree, records that save and read back
// to the same bytes, an export that is written.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Carnet.h"
#include "Export.h"
#include "Fuzz_Commun.h"
#include "Imprime.h"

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
  Verifie(ExporteObservations(c, ui, Dossier() / "f.obs"));
}

// An import of the input: cut into up to three files at the lines "@@@", read in one run.
template <class Importeur>
int Importe_Entree(const uint8_t* donnees, size_t taille, const std::string& extension, Importeur importe) {
  Ecrit_Fichiers(donnees, taille, extension);
  Carnet c;
  Interface_Fuzz ui(taille > 0 ? donnees[0] : 0);
  std::vector<std::filesystem::path> fichiers = {Dossier() / ("main" + extension), Dossier() / ("a" + extension)};
  importe(c, ui, fichiers);
  Verifie_Carnet(c);
  return 0;
}

}  // namespace fuzz
