// The field-book stage of the chain, through the core of Carnex.
#include <stdexcept>

#include "Carnet.h"
#include "Chaine.h"
#include "Dialogues.h"
#include "Export.h"
#include "Import.h"
#include "Imprime.h"

namespace chaine {

namespace {

// What the window would show, kept; the import dialog answered as the surveyor would.
class Interface_Chaine : public Interface_Carnex {
 public:
  // Every text the core shows is appended to `r`, which must outlive this object.
  explicit Interface_Chaine(Resultat_Carnex& r) : r_(r) {}
  // Importe_Et_Enregistre sets this before each instrument's reader runs. Charge_Et_Exporte leaves
  // it default-constructed.
  terrain::Dialogue_Import Reponse;

  void Boite_Message(const std::string& t) override { r_.Boites.push_back(t); }
  // Questions and warnings are answered yes so the run goes on. They are still recorded, and a
  // non-empty Boites is what Prepare_Exemple treats as a failure.
  bool Confirmation(const std::string& t) override {
    r_.Boites.push_back(t);
    return true;
  }
  bool Avertissement(const std::string& t) override {
    r_.Boites.push_back(t);
    return true;
  }
  // The title comes first, then its lines, all flattened into one list.
  void Compte_Rendu(const std::string& t, const std::vector<std::string>& lignes) override {
    r_.Comptes.push_back(t);
    r_.Comptes.insert(r_.Comptes.end(), lignes.begin(), lignes.end());
  }
  // Fills a copy. Radio index 0 takes the precision from the file, 1 uses the typed value. The
  // distance choice is always 1. Precision edits are overwritten only when typed. If
  // Lit_Saisie_Import rejects the copy, `s` is left untouched and false is returned.
  bool Dialogue_Import(Saisie_Import& s, Precisions_Import& p) override {
    Saisie_Import choix = s;
    choix.RGHorz = Reponse.Hz_Du_Fichier ? 0 : 1;
    choix.RGVert = Reponse.V_Du_Fichier ? 0 : 1;
    choix.RGDist = 1;
    if (!Reponse.Hz_Du_Fichier) choix.EHorzPrec = Reponse.Hz;
    if (!Reponse.V_Du_Fichier) choix.EVertPrec = Reponse.V;
    choix.EPtHorz = Reponse.Point_Hz;
    choix.EPtVert = Reponse.Point_V;
    choix.EDistCste = Reponse.Distance;
    choix.EDistPpm = Reponse.Ppm;
    if (!Lit_Saisie_Import(choix, p)) return false;
    s = choix;
    return true;
  }

 private:
  Resultat_Carnex& r_;
};

// Counts whatever the tree holds, even after a failed import or load.
void Compte(const Carnet& c, Resultat_Carnex& r) {
  r.Stations = c.ListeMesures.Stations().size();
  r.Mesures = c.ListeMesures.Nombre_Mesures();
}

}  // namespace

Resultat_Carnex Importe_Et_Enregistre(const fs::path& dossier, const std::vector<terrain::Instrument>& instruments,
                                      const std::string& imprime) {
  Resultat_Carnex r;
  Interface_Chaine ui(r);
  Carnet c;
  for (const terrain::Instrument& i : instruments) {
    ui.Reponse = i.Dialogue;
    // Each instrument gets its own import call with a one-file list.
    const std::vector<fs::path> fichiers{dossier / i.Fichier};
    switch (i.Type) {
      // Both GSI widths go through the same reader.
      case terrain::Format::GSI16:
      case terrain::Format::GSI8:
        ImporteGSI(c, ui, fichiers);
        break;
      case terrain::Format::DC:
        ImporteDC(c, ui, fichiers);
        break;
      case terrain::Format::SDR:
        ImporteSDR(c, ui, fichiers);
        break;
    }
  }
  // The save must report success and also leave the book's saved flag set.
  r.Termine = EnregistreImprime(c, ui, dossier / imprime) && c.ImprimeEnregistre;
  Compte(c, r);
  return r;
}

Resultat_Carnex Charge_Et_Exporte(const fs::path& dossier, const std::string& imprime,
                                  const std::string& observations) {
  Resultat_Carnex r;
  Interface_Chaine ui(r);
  Carnet c;
  const bool charge = ChargeImprime(c, ui, dossier / imprime);
  // The export runs only if the load succeeded.
  r.Termine = charge && ExporteObservations(c, ui, dossier / observations);
  Compte(c, r);
  return r;
}

}  // namespace chaine
