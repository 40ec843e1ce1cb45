#include "Initialisation.h"

#include <algorithm>
#include <new>

#include "Cp1252.h"
#include "Fichiers.h"
#include "Formate.h"
#include "Lecture_Zav.h"
#include "Messages_Zav.h"
#include "Nombres.h"
#include "Projet.h"
#include "Projet_Zav.h"
#include "Visees.h"

namespace zav {

namespace {

using plateforme::Formate;

// A number typed in the dialog: blanks allowed before and after.
bool Lit_Saisie(const std::string& texte, double& v) {
  std::string t = texte;
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  return plateforme::Lit_Reel(t, v);
}

}  // namespace

std::string Nom_Listing(const std::string& nom_sortie) {
  return plateforme::Extension(nom_sortie).empty() ? nom_sortie + ".zav" : nom_sortie;
}

std::string Annonce_Sorties(Donnees& d, const Demande_Initialisation& demande) {
  auto chemin = [&d](const std::string& nom) { return plateforme::Resout_Nom(d.DossierCourant, nom); };
  plateforme::Garde_Sorties& g = d.Garde;
  g.Efface();
  g.Lit(chemin(demande.Coordonnees));
  g.Lit(chemin(demande.Observations));
  const std::string listing = Nom_Listing(demande.Sortie);
  std::string refus;
  if (!d.NomChantier.empty()) refus = g.Sortie(chemin(d.NomChantier), Sortie_Projet, rsprojetsurdonnees);
  if (refus.empty()) refus = g.Sortie(chemin(listing), Sortie_Listing, rslistingsurdonnees);
  if (refus.empty()) refus = g.Sortie(chemin(Nom_Fichier_New(listing)), Sortie_New, rsnewsurdonnees);
  return refus;
}

void Charge_Donnees(Donnees& d, Interface_Zav& ui) {
  d.Vide_Tables();
  ui.Vide_Departs();
  Lit_Coordonnees(d, ui);
  if (d.Fin_Programme) return;
  Lit_Observations(d, ui);
  if (d.Fin_Programme) return;
  Ecrit_Comptes(d, ui);
  Convertit_Observations(d);
  Numerote_Points(d);
  Construit_Visees(d, ui);
  if (d.Fin_Programme) return;
  Indexe_Visees(d);
  Propage_Visees(d);
}

namespace {

Statut_Initialisation Charge_Chantier(Donnees& d, Interface_Zav& ui, const Demande_Initialisation& demande) {
  using plateforme::Fichier_Existe;
  using plateforme::Nom_Complet;

  // Both files are needed; each missing one has its message box, and so has a folder named
  // in place of a file.
  bool manque = false;
  for (const std::string* nom : {&demande.Coordonnees, &demande.Observations})
    if (!Fichier_Existe(d.DossierCourant, *nom)) {
      const bool dossier = !nom->empty() && plateforme::Dossier_Existe(d.DossierCourant, *nom);
      ui.Boite_Message(Formate(dossier ? rsdossiernonfichier : rsfichierinexistant, {*nom}));
      manque = true;
    }
  if (manque) return Statut_Initialisation::Refuse;

  // The listing is created before anything is read: it must not replace a file the person
  // needs, nor may the ".new" written at the end.
  if (const std::string conflit = Annonce_Sorties(d, demande); !conflit.empty()) {
    ui.Boite_Message(conflit);
    return Statut_Initialisation::Refuse;
  }
  // The names are those of the project from now on.
  d.NomCoordonnees = demande.Coordonnees;
  d.NomObservations = demande.Observations;
  d.NomSortie = demande.Sortie;

  // The project, with the output name as typed.
  if (d.NomChantier.empty()) {
    ui.Boite_Message(rsaucunchantier);
    return Statut_Initialisation::Erreur_Entree_Sortie;
  }
  const plateforme::Contenu_Avant ancien_projet(plateforme::Resout_Nom(d.DossierCourant, d.NomChantier));
  if (!Ecrit_Config(d)) {
    ui.Boite_Message(Formate(rsecritureconfig, {Nom_Complet(d.DossierCourant, d.NomChantier)}));
    return Statut_Initialisation::Erreur_Entree_Sortie;
  }

  d.NomSortie = Nom_Listing(d.NomSortie);
  if (!Ferme_Listing(d, ui)) return Statut_Initialisation::Erreur_Entree_Sortie;
  const std::filesystem::path listing = plateforme::Resout_Nom(d.DossierCourant, d.NomSortie);
  if (!d.FichierListing.Cree(listing)) {
    d.Note_Ecriture(listing, false);
    ui.Boite_Message(Formate(rscreationimpossible, {Nom_Complet(d.DossierCourant, d.NomSortie)}));
    return Statut_Initialisation::Erreur_Entree_Sortie;
  }

  // Include names with a folder of their own are taken against the coordinate file's.
  d.DossierCalcul = plateforme::Resout_Nom(d.DossierCourant, d.NomCoordonnees).parent_path();
  Charge_Donnees(d, ui);
  if (d.Fin_Programme) {
    d.Fin_Sans_New = true;
    return Statut_Initialisation::Fin_Programme;
  }

  // Every file read is known now: an output that would replace one of them (an included
  // file) stops here. The listing is dropped, the project given back when it was read, and
  // nothing is left for "Terminer".
  if (const plateforme::Garde_Sorties::Refus refus = d.Garde.Revoit(); refus.Refuse()) {
    d.FichierListing.Abandonne();
    if (d.Garde.Connu(plateforme::Resout_Nom(d.DossierCourant, d.NomChantier), plateforme::Garde_Sorties::Lecture))
      ancien_projet.Rend();
    ui.Boite_Message(refus.Message);
    return Statut_Initialisation::Refuse;
  }
  return Statut_Initialisation::Charge;
}

}  // namespace

Statut_Initialisation Initialisation(Donnees& d, Interface_Zav& ui, const Demande_Initialisation& demande) {
  Statut_Initialisation statut;
  try {
    statut = Charge_Chantier(d, ui, demande);
  } catch (const std::bad_alloc&) {
    Manque_Memoire(d, ui);
    return Statut_Initialisation::Fin_Programme;
  }
  // An "Initialisation" that did not load its project leaves nothing of an earlier one for
  // "Terminer" to write over that project's files.
  if (statut == Statut_Initialisation::Charge)
    d.Etat = Etat_Donnees::Chargees;
  else if (statut != Statut_Initialisation::Fin_Programme)
    Abandonne_Donnees(d, ui);
  return statut;
}

void Manque_Memoire(Donnees& d, Interface_Zav& ui) {
  d.Fin_Programme = true;
  d.Fin_Sans_New = true;
  ui.Boite_Message(rsmemoireinsuffisante);
}

void Abandonne_Donnees(Donnees& d, Interface_Zav& ui) {
  d.Vide_Tables();
  ui.Vide_Departs();
  if (d.Etat == Etat_Donnees::Chargees) d.Etat = Etat_Donnees::Abandonnees;
}

bool Ferme_Listing(Donnees& d, Interface_Zav& ui) {
  if (!d.FichierListing.Ouvert()) return true;
  const std::string nom = plateforme::Nom_Complet(d.FichierListing.Chemin().parent_path(),
                                                  d.FichierListing.Chemin().filename().string());
  const bool ecrit = d.FichierListing.Ferme();
  d.Note_Ecriture(d.FichierListing.Chemin(), ecrit);
  if (ecrit) return true;
  ui.Boite_Message(Formate(rsecritureechouee, {nom}));
  return false;
}

Saisie_Parametres Parametres_Affiches(const Donnees& d) {
  Saisie_Parametres s;
  s.UniteAngle = d.UniteAngle;
  s.NbChiffres = std::clamp<int32_t>(d.NbChiffres, 0, 10);
  s.Latitude = plateforme::Format_Fixe(d.Latitude, 12, 4);
  s.CoefRefraction = plateforme::Format_Fixe(d.CoefRefraction, 12, 4);
  if (d.OrigineDonnee)
    for (int k = 0; k < 3; ++k) s.Origine[k] = plateforme::Format_Fixe(d.Origine[k], 12, 4);
  return s;
}

bool Reprend_Parametres(Donnees& d, Interface_Zav& ui, const Saisie_Parametres& affiche,
                        const Saisie_Parametres& saisie, bool origine_tapee) {
  d.UniteAngle = saisie.UniteAngle;
  d.NbChiffres = std::clamp<int32_t>(saisie.NbChiffres, 0, 10);
  // Each real in order; one left as shown keeps its exact value (the dialog shows four
  // decimals only).
  auto reel = [&ui](const std::string& vu, const std::string& texte, const char* libelle, double& v) {
    if (texte == vu) return true;
    double x;
    if (!Lit_Saisie(texte, x)) {
      ui.Boite_Message(Formate(rsnombreinvalide, {texte, libelle}));
      return false;
    }
    v = x;
    return true;
  };
  if (!reel(affiche.Latitude, saisie.Latitude, "Latitude moyenne", d.Latitude)) return false;
  if (!reel(affiche.CoefRefraction, saisie.CoefRefraction, "Coefficient de réfraction", d.CoefRefraction))
    return false;
  if (d.OrigineDonnee || origine_tapee) {
    // The three coordinates together: one that is refused leaves the origin as it was
    // before the dialog, given or computed.
    const char* libelles[3] = {"X", "Y", "Z"};
    std::array<double, 3> origine = d.OrigineDonnee ? d.Origine : std::array<double, 3>{0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      if (!reel(affiche.Origine[k], saisie.Origine[k], libelles[k], origine[k])) return false;
      // The adjustment refuses such an origin as an error of its project's line 9.
      if (!plateforme::Origine_Valide(origine[k])) {
        ui.Boite_Message(Formate(rsorigineinvalide, {saisie.Origine[k], libelles[k]}));
        return false;
      }
    }
    if (!d.OrigineDonnee || origine != d.Origine) d.TexteOrigine.clear();
    d.Origine = origine;
    d.OrigineDonnee = true;
  }
  return true;
}

}  // namespace zav
