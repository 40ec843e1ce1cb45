// The adjustment stage of the chain, through the core of quilom.
#include "Calcul.h"
#include "Chaine.h"
#include "Chantier.h"

namespace chaine {

namespace {

// Records boxes and message windows, discards panel texts, and accepts every review of the
// residuals while counting them in Revues.
class Interface_Chaine : public Interface_Quilom {
 public:
  explicit Interface_Chaine(Resultat_Quilom& r) : r_(r) {}
  void Boite_Message(const std::string& texte) override { r_.Boites.push_back(texte); }
  void Montre_Messages(const std::vector<std::string>& lignes) override { r_.Fenetres_Messages.push_back(lignes); }
  void Panneau(int, const std::string&) override {}
  // Always answers false.
  bool Pompe() override { return false; }
  Choix_Revue Revue_Residus(Donnees&) override {
    ++r_.Revues;
    return Choix_Revue::Accepter;
  }

 private:
  Resultat_Quilom& r_;
};

// Turns the run's status into the name stored in Statut. A value outside the listed ones gives
// "?".
const char* Texte(Statut_Calcul s) {
  switch (s) {
    case Statut_Calcul::Refuse:
      return "Refuse";
    case Statut_Calcul::Termine:
      return "Termine";
    case Statut_Calcul::Erreur_Donnees:
      return "Erreur_Donnees";
    case Statut_Calcul::Erreur_Entree_Sortie:
      return "Erreur_Entree_Sortie";
    case Statut_Calcul::Annule:
      return "Annule";
    case Statut_Calcul::Ecriture_Manquee:
      return "Ecriture_Manquee";
    case Statut_Calcul::Non_Converge:
      return "Non_Converge";
  }
  return "?";
}

}  // namespace

Resultat_Quilom Compense_Quilom(const fs::path& dossier, const std::string& projet, const Options_Quilom& o) {
  Resultat_Quilom r;
  Interface_Chaine ui(r);
  Donnees d;
  // The callback answers nullptr for every name it is asked.
  Initialise_Globales(d, [](const char*) -> const char* { return nullptr; });
  d.DossierCourant = dossier;
  d.NomChantier = projet;
  // The thread count and listing setting must be in `d` before the project is read and the run
  // starts.
  d.NbFils = o.Fils;
  d.ListingComplet = o.ListingComplet;
  // A failed read is recorded, but the run is still attempted.
  r.Projet_Lu = Lit_Config(d, ui);
  Demande_Calcul demande;
  demande.Coordonnees = d.NomCoordonnees;
  demande.Observations = d.NomObservations;
  // The edit of the output shows its name without extension.
  demande.Sortie = fs::path(d.NomSortie).replace_extension().string();
  demande.Compenser = o.Compenser;
  demande.Inverser = o.Inverser;
  demande.SauveInverse = o.SauveInverse;
  const Statut_Calcul s = BBCalculClick(d, ui, demande);
  r.Statut = Texte(s);
  // When the status leaves the window open, the program has not exited, so the code stays -1.
  r.Code_Sortie = Fenetre_Reste_Ouverte(s) ? -1 : Code_Sortie(s);
  // These figures are copied whatever the status, so after a failure they are whatever `d` holds.
  r.Sigma0 = d.Sigma0;
  r.Iterations = d.NumIteration;
  r.Mesures = d.NbMesures();
  r.Tours = d.NbTours();
  r.Mesures_Photo = d.NbMesuresPhoto();
  r.Mesures_Repere = d.NbMesuresRepere();
  for (const Type_Point& p : d.Points) r.Points.push_back({p.Nom, p.X, p.Y, p.Z, p.Contrainte});
  // Station is an index into d.Points, so the orientation is paired with that point's name.
  for (const Type_Cliche& c : d.Cliches) r.Cliches.push_back({d.Points[c.Station].Nom, c.Rotation});
  for (const Type_Repere& f : d.Reperes) r.Reperes.push_back({d.Points[f.Station].Nom, f.Rotation});
  return r;
}

}  // namespace chaine
