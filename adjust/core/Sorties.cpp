/*
 * Writes the results of an accepted adjustment. Annonce_Sorties checks every output name with the
 * run's guard before anything is written. Liste_Coordonnees then fills the listing and the ".new"
 * file in one pass over the points, counts the points that the block file will hold, and finally
 * calls the writers of the block and frame files. Ligne_Coordonnees_New formats each ".new" line.
 */
#include "Sorties.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "Dessin_Svg.h"
#include "Fichiers.h"
#include "Nombres.h"
#include "Pagination.h"
#include "Sorties_Photo.h"
#include "Utilitaires.h"

namespace {

namespace fs = std::filesystem;
using plateforme::A_Droite;
using plateforme::Format_Fixe;

// Only the digits count: "0.000", "-0.00" and "0" are zero.
bool Texte_Nul(const std::string& t) {
  for (char c : t)
    if (c >= '1' && c <= '9') return false;
  return true;
}

// A standard deviation of the ".new" file: `decimales` decimals, and more when a positive
// value would otherwise be written as zero (it would then not read back for a tied point).
std::string Sigma_New(float sigma, int largeur, int decimales) {
  std::string t = Format_Fixe(sigma, largeur, decimales);
  if (sigma > 0 && std::isfinite(sigma))
    while (Texte_Nul(t) && decimales < 60) t = Format_Fixe(sigma, largeur, ++decimales);
  return t;
}

}  // namespace

int32_t Relations_Hors_Contraintes(const Type_Point& p) {
  int32_t m = p.NbRelations;
  if (p.Contrainte == Contrainte_XYZ || p.Contrainte == Contrainte_XY) m -= 2;
  if (p.Contrainte == Contrainte_XYZ || p.Contrainte == Contrainte_Z) m -= 1;
  return m;
}

std::string Nom_Listing(const std::string& nom_sortie) {
  return plateforme::Extension(nom_sortie).empty() ? nom_sortie + ".qlm" : nom_sortie;
}

std::string Annonce_Sorties(Donnees& d) {
  using plateforme::Resout_Nom;
  auto chemin = [&d](const std::string& nom) { return Resout_Nom(d.DossierCourant, nom); };
  plateforme::Garde_Sorties& g = d.Garde;
  g.Efface();
  g.Lit(chemin(d.Coordonnees_A_Ouvrir()));
  if (!d.Observations_A_Ouvrir().empty()) g.Lit(chemin(d.Observations_A_Ouvrir()));
  std::string refus;
  // Each name is checked against the main files and the outputs accepted before it, so the order
  // matters. The first refusal leaves `refus` non-empty, and every later check is then skipped.
  if (!d.NomChantier.empty()) refus = g.Sortie(chemin(d.NomChantier), Sortie_Projet, rsprojetsurdonnees);
  if (refus.empty()) refus = g.Sortie(chemin(Nom_Listing(d.NomSortie)), Sortie_Listing, rslistingsurdonnees);
  if (refus.empty() && d.Compenser) refus = g.Sortie(chemin(Nom_Fichier_New(d.NomSortie)), Sortie_New, rsnewsurlisting);
  if (refus.empty() && d.Compenser)
    refus = g.Sortie(chemin(Nom_Fichier_Svg(d.NomSortie)), Sortie_Dessin, rsdessinsurdonnees);
  if (refus.empty() && d.Compenser && d.Inverser && d.SauveInverse)
    refus = g.Sortie(chemin(Nom_Fichier_Inverse), Sortie_Inverse, rsinversesurdonnees);
  return refus;
}

std::string Ligne_Coordonnees_New(const Type_Point& p, int32_t chiffres) {
  // Decimals are clamped to 0..10. For example, 3 decimals give coordinates of width 13 with 3
  // decimals and sigmas of width 8 with 4 decimals.
  const int c = static_cast<int>(std::clamp<int32_t>(chiffres, 0, 10));
  std::string t = plateforme::Format_Entier(p.Contrainte, 2);
  // A name that the readers would cut (a blank, a comma...) is quoted, so that the file
  // reads back as the coordinate file of a later run.
  t += Champ_Ecrit(p.Nom, 10);
  for (double v : {p.X, p.Y, p.Z}) {
    t += ' ';
    t += Format_Fixe(v, c + 10, c);
  }
  for (float s : {p.SigmaPlani, p.SigmaAlti}) {
    t += ' ';
    t += Sigma_New(s, c + 5, c + 1);
  }
  return t;
}

bool Liste_Coordonnees(Donnees& d, Interface_Quilom& ui) {
  const int c = static_cast<int>(std::clamp<int32_t>(d.NbChiffres, 0, 10));
  const std::string nom_new = Nom_Fichier_New(d.NomSortie);
  plateforme::Fichier_Sortie fichier;
  // A failed creation does not stop the listing. Its lines are skipped, and the failure is handled
  // once the listing is done.
  const bool cree = fichier.Cree(plateforme::Resout_Nom(d.DossierCourant, nom_new));

  Ecrit_Gros_Residus(d);

  if (d.ListingComplet) {
    Saut_Page(d, 4);
    d.FichierListing.Ecrit_Ligne("");
    d.FichierListing.Ecrit_Ligne(rscoordcompensees);
    d.FichierListing.Ecrit_Ligne("");
    std::string t = A_Droite("Point", 14);
    t += A_Droite("X", c + 7);
    t += A_Droite("Y", c + 11);
    t += A_Droite("Z", c + 11);
    d.FichierListing.Ecrit_Ligne(t);
  }
  for (const Type_Point& p : d.Points) {
    if (cree) fichier.Ecrit_Ligne(Ligne_Coordonnees_New(p, d.NbChiffres));
    if (d.ListingComplet) {
      Saut_Page(d, 1);
      std::string t = Libelle_Contrainte(p.Contrainte);
      t += A_Droite(p.Nom, 10);
      for (double v : {p.X, p.Y, p.Z}) {
        t += ' ';
        t += plateforme::Format_Colonne(v, c + 10, c);
      }
      d.FichierListing.Ecrit_Ligne(t);
    }
  }

  Saut_Page(d, 4);
  d.FichierListing.Ecrit_Ligne("");
  d.FichierListing.Ecrit_Ligne(rsdeplacements);
  d.FichierListing.Ecrit_Ligne("");
  {
    std::string t = A_Droite("Point", 14);
    t += A_Droite("DX", c + 5);
    t += A_Droite("DY", c + 5);
    t += A_Droite("DZ", c + 5);
    t += "    Nb.Rel";
    t += A_Droite("Sigma", 9);
    d.FichierListing.Ecrit_Ligne(t);
  }
  // Ecrit_Apx_New writes this count as the number of points in the block file, and it writes
  // exactly the points that pass the same test. So this count must be made before it is called.
  d.NbPointsApx = 0;
  for (const Type_Point& p : d.Points) {
    const bool relie = Relations_Hors_Contraintes(p) > 0;
    if (relie) ++d.NbPointsApx;
    // The short listing shows only the constrained points that have relations beyond their
    // constraint equations.
    if (!d.ListingComplet && !(relie && p.Contrainte != Contrainte_Libre)) continue;
    Saut_Page(d, 1);
    std::string t = A_Droite(p.Nom, 14);
    t += plateforme::Format_Colonne(p.X - p.X0, c + 5, c);
    t += plateforme::Format_Colonne(p.Y - p.Y0, c + 5, c);
    t += plateforme::Format_Colonne(p.Z - p.Z0, c + 5, c);
    t += plateforme::Format_Entier(p.NbRelations, 8);
    // The mean residual is sqrt(SommeCarres / (NbRelations - 3)). For example, 5 relations with a
    // sum of 8 give sqrt(4) = 2. With 3 relations or fewer there is no redundancy, so dashes are
    // written instead.
    if (p.NbRelations > 3)
      t += plateforme::Format_Colonne(std::sqrt(p.SommeCarres / static_cast<float>(p.NbRelations - 3)), 10, 2);
    else
      t += A_Droite("-----", 10);
    d.FichierListing.Ecrit_Ligne(t);
  }

  // Ferme is tried only on a created file. Abandonne keeps the old ".new" file unchanged.
  const bool ecrit = cree && fichier.Ferme();
  if (!ecrit) {
    fichier.Abandonne();
    d.EchecEcriture = true;
    const std::string texte = Texte_Echec_Ecriture(rsecriturecoord, plateforme::Resout_Nom(d.DossierCourant, nom_new));
    Saut_Page(d, 1);
    d.FichierListing.Ecrit_Ligne(texte);
    ui.Boite_Message(texte);
  }
  // The photogrammetric block and the frame files.
  const bool apx = Ecrit_Apx_New(d, ui);
  const bool reperes = Ecrit_Fichiers_Reperes(d, ui);
  return ecrit && apx && reperes;
}
