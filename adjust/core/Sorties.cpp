#include "Sorties.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "Fichiers.h"
#include "Nombres.h"
#include "Pagination.h"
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

std::string Nom_Fichier_New(const std::string& nom_sortie) {
  return plateforme::Sans_Extension(nom_sortie) + ".new";
}

std::string Nom_Listing(const std::string& nom_sortie) {
  return plateforme::Extension(nom_sortie).empty() ? nom_sortie + ".qlm" : nom_sortie;
}

std::string Conflit_Noms_Sortie(const Donnees& d) {
  const std::string listing = Nom_Listing(d.NomSortie);
  const std::string nouveau = Nom_Fichier_New(d.NomSortie);
  const fs::path& dossier = d.DossierCourant;
  auto complet = [&dossier](const std::string& nom) { return plateforme::Nom_Complet(dossier, nom); };
  for (const std::string* donnee : {&d.NomCoordonnees, &d.NomObservations, &d.NomChantier})
    if (plateforme::Meme_Fichier(dossier, listing, *donnee)) return Formate(rslistingsurdonnees, {complet(listing), complet(*donnee)});
  for (const std::string* autre : {&listing, &d.NomObservations, &d.NomChantier})
    if (plateforme::Meme_Fichier(dossier, nouveau, *autre)) return Formate(rsnewsurlisting, {complet(nouveau), complet(*autre)});
  return {};
}

std::string Ligne_Coordonnees_New(const Type_Point& p, int32_t chiffres) {
  const int c = static_cast<int>(std::clamp<int32_t>(chiffres, 0, 10));
  std::string t = plateforme::Format_Entier(p.Contrainte, 2);
  t += A_Droite(p.Nom, 10);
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
        t += Format_Fixe(v, c + 10, c);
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
  d.NbPointsApx = 0;
  for (const Type_Point& p : d.Points) {
    const bool relie = Relations_Hors_Contraintes(p) > 0;
    if (relie) ++d.NbPointsApx;
    if (!d.ListingComplet && !(relie && p.Contrainte != Contrainte_Libre)) continue;
    Saut_Page(d, 1);
    std::string t = A_Droite(p.Nom, 14);
    t += Format_Fixe(p.X - p.X0, c + 5, c);
    t += Format_Fixe(p.Y - p.Y0, c + 5, c);
    t += Format_Fixe(p.Z - p.Z0, c + 5, c);
    t += plateforme::Format_Entier(p.NbRelations, 8);
    if (p.NbRelations > 3)
      t += Format_Fixe(std::sqrt(p.SommeCarres / static_cast<float>(p.NbRelations - 3)), 10, 2);
    else
      t += A_Droite("-----", 10);
    d.FichierListing.Ecrit_Ligne(t);
  }

  const bool ecrit = cree && fichier.Ferme();
  if (!ecrit) {
    fichier.Abandonne();
    const std::string texte = Formate(rsecriturecoord, {plateforme::Nom_Complet(d.DossierCourant, nom_new)});
    Saut_Page(d, 1);
    d.FichierListing.Ecrit_Ligne(texte);
    ui.Boite_Message(texte);
  }
  // The photogrammetric block and the frame files follow here (Ecrit_Apx_New,
  // Ecrit_Fichiers_Reperes).
  return ecrit;
}
