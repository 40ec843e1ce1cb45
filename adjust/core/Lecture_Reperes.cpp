/*
 * Reads the point file of each three-dimensional frame into MesuresRepere and records in each
 * frame the range of its measures. Lit_Reperes empties the table, then reads every frame in order
 * with one shared state, so a full table is reported only once. Lit_Fichier_Repere appends the
 * measures of one frame.
 */
#include "Lecture_Reperes.h"

#include "Fichiers.h"
#include "Lecture_Champs.h"
#include "MessagesQuil.h"
#include "Utilitaires.h"

namespace {

// Set once the measure table is full, so that the limit is reported once.
struct Etat_Reperes {
  bool Plein_Signale = false;
};

void Lit_Repere(Donnees& d, Etat_Reperes& e, int32_t numero) {
  const bool avant = d.ErreurDonnees;
  // Cleared so that an earlier error does not stop this file; it is merged back at the end, so the
  // caller still sees every error.
  d.ErreurDonnees = false;
  Type_Repere& r = d.Reperes[numero];
  if (d.ListingComplet) d.FichierListing.Ecrit_Ligne(rsrepere + plateforme::Nom_Complet(d.DossierCourant, r.Fichier));
  // One past the current count: an empty file leaves DerniereMesure = PremiereMesure - 1. For
  // example, with 10 measures and 3 read, the range is 11..13 and the listing shows 3.
  r.PremiereMesure = d.NbMesuresRepere() + 1;
  // Read to be rewritten with the adjusted station and rotation of its frame.
  Fichier_Texte f(d, r.Fichier, Sortie_Repere);
  if (f.Ouvre()) {
    while (!d.ErreurDonnees && f.Ligne_Suivante()) {
      const int32_t n = f.Nombre();
      if (n < 5) continue;
      Type_Mesure_Repere m;
      m.Station = r.Station;
      m.Point = Numero_Point(d, d.Champs[0]);
      if (m.Point == 0) {
        Ecrit_Message(d, Formate(rsviseinconnue, {d.Champs[0]}));
        continue;
      }
      if (m.Point == r.Station) {
        Ecrit_Message(d, Formate(rsstationviseconfondus, {d.Champs[0]}));
        continue;
      }
      Reel_Ou_Erreur(d, r.Fichier, f.Numero(), 2, m.X);
      Reel_Ou_Erreur(d, r.Fichier, f.Numero(), 3, m.Y);
      Reel_Ou_Erreur(d, r.Fichier, f.Numero(), 4, m.Z);
      float sigma = 0;
      // Six fields: field 5 is the height and field 6 the sigma. Five fields: field 5 is the
      // sigma.
      if (n == 6) {
        Reel32_Ou_Erreur(d, r.Fichier, f.Numero(), 5, m.Hauteur);
        Reel32_Ou_Erreur(d, r.Fichier, f.Numero(), 6, sigma);
      } else {
        Reel32_Ou_Erreur(d, r.Fichier, f.Numero(), 5, sigma);
      }
      // A standard deviation of 0 or less marks the measure inactive.
      m.Actif = sigma > 0;
      // A sigma of -0.5 gives an inactive measure that keeps a sigma of 0.5.
      m.Sigma = sigma < 0 ? -sigma : sigma;
      // The measure that does not fit is dropped. Each later file stops at its first measure, with
      // no second message.
      if (d.NbMesuresRepere() >= d.CapaciteMesuresRepere) {
        if (!e.Plein_Signale) Ecrit_Message(d, rstropdemesures);
        e.Plein_Signale = true;
        d.ErreurDonnees = true;
        break;
      }
      d.MesuresRepere.Ajoute(m);
    }
    f.Ferme();
  }
  r.DerniereMesure = d.NbMesuresRepere();
  if (d.ListingComplet)
    d.FichierListing.Ecrit_Ligne(rspointsrepere + Texte_Entier(r.DerniereMesure - r.PremiereMesure + 1));
  d.ErreurDonnees = avant || d.ErreurDonnees;
}

}  // namespace

void Lit_Reperes(Donnees& d) {
  if (d.NbReperes() == 0) return;
  d.MesuresRepere.Efface();
  Etat_Reperes e;
  for (int32_t r = 1; r <= d.NbReperes(); ++r) Lit_Repere(d, e, r);
  d.MesuresRepere.Ajuste();
}

void Lit_Fichier_Repere(Donnees& d, int32_t repere) {
  Etat_Reperes e;
  Lit_Repere(d, e, repere);
}
