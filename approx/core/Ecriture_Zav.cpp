#include "Ecriture_Zav.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "Cp1252.h"
#include "Fichiers.h"
#include "Formate.h"
#include "Initialisation.h"
#include "Messages_Zav.h"
#include "Nombres.h"

namespace zav {

std::string Ligne_New(const Type_Point_Approche& p, int32_t chiffres, int largeur, int largeur_ecarts) {
  using plateforme::Format_Fixe;
  const int c = static_cast<int>(std::clamp<int32_t>(chiffres, 0, 10));
  const int colonne = std::max(largeur, c + 8);
  const int colonne_ecarts = std::max(largeur_ecarts, c + 5);
  // The code tells the adjustment program what the coordinate file gave: the rest was
  // computed here.
  std::string t = " ";
  t += static_cast<char>('0' + std::clamp<int32_t>(p.Contrainte, Contrainte_Libre, Contrainte_Z));
  t += ' ';
  t += plateforme::A_Droite(p.Nom, 8);
  for (double v : {p.X, p.Y, p.Z}) {
    t += ' ';
    t += Format_Fixe(v, colonne, c);
  }
  t += ' ';
  t += Format_Fixe(p.SigmaPlani, colonne_ecarts, c + 1);
  // The two standard deviations stay apart even when the second fills its width.
  const std::string alti = Format_Fixe(p.SigmaAlti, colonne_ecarts, c + 1);
  if (alti.empty() || alti[0] != ' ') t += ' ';
  t += alti;
  return t;
}

bool Ecrit_Dans_Le_New(const Type_Point_Approche& p) { return p.PlaniConnue || p.Contrainte == Contrainte_Z; }

bool Calcule_Par_Le_Programme(const Type_Point_Approche& p) {
  if (p.Statut == Statut_Calcule) return true;
  const bool plani_donnee = p.Contrainte == Contrainte_XYZ || p.Contrainte == Contrainte_XY;
  const bool alti_donnee = p.Contrainte == Contrainte_XYZ || p.Contrainte == Contrainte_Z;
  return (p.PlaniConnue && !plani_donnee) || (p.AltiConnue && !alti_donnee);
}

namespace {

// The width of the coordinate columns: `chiffres` + 8, or what the widest coordinate of the
// file needs (a grid's coordinates of 10 000 km and more), so that the columns stay columns.
int Largeur_Coordonnees(const Donnees& d, int32_t chiffres) {
  const int c = static_cast<int>(std::clamp<int32_t>(chiffres, 0, 10));
  size_t largeur = static_cast<size_t>(c) + 8;
  for (const Type_Point_Approche& p : d.Points)
    if (Ecrit_Dans_Le_New(p))
      for (double v : {p.X, p.Y, p.Z}) largeur = std::max(largeur, plateforme::Format_Fixe(v, 0, c).size());
  return static_cast<int>(largeur);
}

// The width of the standard-deviation columns: `chiffres` + 5, where a value below 100 keeps
// the blank that parts it from the one before, or one more than the widest value of the
// file needs (a point given weakly, at 100 m and more), so that the two stay apart and the
// columns stay columns.
int Largeur_Ecarts(const Donnees& d, int32_t chiffres) {
  const int c = static_cast<int>(std::clamp<int32_t>(chiffres, 0, 10));
  size_t largeur = static_cast<size_t>(c) + 5;
  for (const Type_Point_Approche& p : d.Points)
    if (Ecrit_Dans_Le_New(p))
      for (double v : {p.SigmaPlani, p.SigmaAlti})
        largeur = std::max(largeur, plateforme::Format_Fixe(v, 0, c + 1).size() + 1);
  return static_cast<int>(largeur);
}

bool Ecrit_Fichiers(Donnees& d, Interface_Zav& ui) {
  if (d.NbPoints() == 0) return true;
  const std::string nom = Nom_Fichier_New(d.NomSortie);
  const std::filesystem::path chemin = plateforme::Resout_Nom(d.DossierCourant, nom);
  plateforme::Fichier_Sortie fichier;
  if (!fichier.Cree(chemin)) {
    d.Note_Ecriture(chemin, false);
    ui.Boite_Message(plateforme::Formate(rscreationimpossible, {plateforme::Nom_Complet(d.DossierCourant, nom)}));
    return false;
  }
  // The points known in planimetry, whatever their coordinates (a local origin at 0, 0), and
  // the heights that the coordinate file gave, which the adjustment holds.
  const int largeur = Largeur_Coordonnees(d, d.NbChiffres);
  const int largeur_ecarts = Largeur_Ecarts(d, d.NbChiffres);
  for (const Type_Point_Approche& p : d.Points)
    if (Ecrit_Dans_Le_New(p)) fichier.Ecrit_Ligne(Ligne_New(p, d.NbChiffres, largeur, largeur_ecarts));
  const bool ecrit = fichier.Ferme();
  d.Note_Ecriture(chemin, ecrit);
  if (!ecrit) {
    ui.Affiche(plateforme::Formate(rsecriturenew, {plateforme::Nom_Complet(d.DossierCourant, nom)}), Rouge);
    return false;
  }
  if (!d.FichierListing.Ouvert()) return true;
  plateforme::Fichier_Sortie& l = d.FichierListing;
  l.Ecrit_Ligne(" ");
  l.Ecrit_Ligne("List of points which can't be calculated");
  l.Ecrit_Ligne("  Liste des points non calculables :");
  l.Ecrit_Ligne(" ");
  bool aucun = true;
  for (const Type_Point_Approche& p : d.Points)
    if (!p.PlaniConnue || !p.AltiConnue) {
      l.Ecrit_Ligne(p.Nom);
      aucun = false;
    }
  if (aucun) l.Ecrit_Ligne(plateforme::Utf8_Vers_Cp1252("All the points are calculated / Tous les points sont calculés"));
  return true;
}

}  // namespace

bool Ecrit_Coordonnees(Donnees& d, Interface_Zav& ui) {
  try {
    return Ecrit_Fichiers(d, ui);
  } catch (const std::bad_alloc&) {
    // The ".new" begun is dropped with its temporary file.
    Manque_Memoire(d, ui);
    return false;
  }
}

bool Terminer(Donnees& d, Interface_Zav& ui) {
  switch (d.Etat) {
    case Etat_Donnees::Vides:
      return true;
    case Etat_Donnees::Abandonnees:
      ui.Affiche(rsinitialisationdabord, Rouge);
      return false;
    case Etat_Donnees::Chargees:
      break;
  }
  // Without a point computed, the ".new" would hold the known points only: the last result
  // (which the adjustment reads) would lose every computed point.
  const std::filesystem::path chemin = plateforme::Resout_Nom(d.DossierCourant, Nom_Fichier_New(d.NomSortie));
  const std::string nom = chemin.lexically_normal().string();
  const bool calcule = std::any_of(d.Points.begin(), d.Points.end(), Calcule_Par_Le_Programme);
  std::error_code ec;
  if (!calcule && std::filesystem::exists(chemin, ec) && !ui.Question(plateforme::Formate(rsterminersanscalcul, {nom}))) {
    Ferme_Listing(d, ui);
    Abandonne_Donnees(d, ui);
    ui.Affiche(plateforme::Formate(rsnewconserve, {nom}), Rouge);
    return false;
  }
  return Ecrit_Coordonnees(d, ui);
}

}  // namespace zav
