// The approximate-coordinates stage of the chain, through the core of Zav.
#include "Calcul_Depart.h"
#include "Chaine.h"
#include "Ecriture_Zav.h"
#include "Initialisation.h"
#include "Projet_Zav.h"

namespace chaine {

namespace {

// Sorts shown lines by colour (red, green, anything else black), answers every question yes, and
// ignores the departure list because the departure is passed by name.
class Interface_Chaine : public zav::Interface_Zav {
 public:
  explicit Interface_Chaine(Resultat_Zav& r) : r_(r) {}
  void Affiche(const std::string& texte, int32_t couleur) override {
    (couleur == zav::Rouge ? r_.Rouges : couleur == zav::Vert ? r_.Vertes : r_.Noires).push_back(texte);
  }
  void Boite_Message(const std::string& texte) override { r_.Boites.push_back(texte); }
  bool Question(const std::string& texte) override {
    r_.Boites.push_back(texte);
    return true;
  }
  void Vide_Departs() override {}
  void Ajoute_Depart(const std::string&) override {}

 private:
  Resultat_Zav& r_;
};

// Turns the status into the name stored in Statut. A value outside the listed ones gives "?".
const char* Texte(zav::Statut_Initialisation s) {
  switch (s) {
    case zav::Statut_Initialisation::Refuse:
      return "Refuse";
    case zav::Statut_Initialisation::Erreur_Entree_Sortie:
      return "Erreur_Entree_Sortie";
    case zav::Statut_Initialisation::Charge:
      return "Charge";
    case zav::Statut_Initialisation::Fin_Programme:
      return "Fin_Programme";
  }
  return "?";
}

}  // namespace

Resultat_Zav Calcule_Zav(const fs::path& dossier, const std::string& projet, const std::string& depart) {
  Resultat_Zav r;
  Interface_Chaine ui(r);
  zav::Donnees z;
  z.DossierCourant = dossier;
  z.NomChantier = projet;
  // A failed read is recorded, but Initialisation is still run and reports its own status.
  r.Projet_Lu = zav::Lit_Config(z, ui);
  // The edit of the output shows its name without extension.
  const std::string sortie = fs::path(z.NomSortie).replace_extension().string();
  // Coordinates, observations and output stem, in that order, as the window's edits would give
  // them.
  const zav::Statut_Initialisation s = zav::Initialisation(z, ui, {z.NomCoordonnees, z.NomObservations, sortie});
  r.Statut = Texte(s);
  // On any other status, New_Ecrit and Listing_Ferme stay false, Code_Sortie stays -1 and Points
  // stays empty, so Termine() is false.
  if (s != zav::Statut_Initialisation::Charge) return r;
  zav::Calcul_Depuis_Depart(z, ui, depart);
  r.New_Ecrit = zav::Ecrit_Coordonnees(z, ui);
  // The listing is closed even when writing the .new failed.
  r.Listing_Ferme = zav::Ferme_Listing(z, ui);
  // Read only after both writes, so it reflects their outcome.
  r.Code_Sortie = z.Code_Sortie();
  for (const zav::Type_Point_Approche& p : z.Points) r.Points.push_back({p.Nom, p.X, p.Y, p.Z, p.Statut});
  return r;
}

}  // namespace chaine
