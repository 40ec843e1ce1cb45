#include "Calcul.h"

#include "Avancement.h"
#include "Chantier.h"
#include "Compense.h"
#include "Fichiers.h"
#include "Lecture.h"
#include "Lecture_Photo.h"
#include "Lecture_Reperes.h"
#include "MessagesQuil.h"
#include "Preparation.h"
#include "Sorties.h"
#include "Utilitaires.h"

namespace {

// Runs the readers in their order; the name index lives only while they run.
void Lit_Donnees(Donnees& d, Interface_Quilom& ui) {
  Avancement av(ui);
  d.IndexNoms.clear();
  // Coordinate file with its includes, photogrammetric blocks and sensor files.
  av.Etape("lecture des coordonnées");
  Lit_Coordonnees(d, &av);
  ui.Panneau(0, Formate("%d points", {Texte_Entier(d.NbPoints())}));
  // Observation file with its includes (when named), then the image measures and the
  // frame points.
  av.Etape("lecture des observations");
  if (!d.NomObservations.empty()) Lit_Observations(d, &av);
  ui.Panneau(1, Formate("%d obs", {Texte_Entier(d.NbMesures())}));
  Lit_Mesures_Photo(d);
  Lit_Reperes(d);
  d.IndexNoms.clear();
  d.IndexNoms.shrink_to_fit();
}

// Local system, rounds and their orientations, approximate rotations, listing header.
void Prepare_Donnees(Donnees& d, Interface_Quilom& ui) {
  Avancement(ui).Etape("préparation");
  Prepare_Calcul(d);
}

// Unknowns, solver structure, iterations, review, inverse, result listings and files.
Statut_Calcul Compense(Donnees& d, Interface_Quilom& ui) { return Calcul_Compensation(d, ui); }

}  // namespace

bool Fenetre_Reste_Ouverte(Statut_Calcul statut) {
  return statut == Statut_Calcul::Refuse || statut == Statut_Calcul::Erreur_Entree_Sortie;
}

int Code_Sortie(Statut_Calcul statut) {
  return statut == Statut_Calcul::Erreur_Donnees || statut == Statut_Calcul::Ecriture_Manquee ||
                 statut == Statut_Calcul::Erreur_Entree_Sortie || statut == Statut_Calcul::Annule ||
                 statut == Statut_Calcul::Non_Converge
             ? 1
             : 0;
}

void Affiche_Messages(Donnees& d, Interface_Quilom& ui) {
  if (!d.Memo.empty()) ui.Montre_Messages(d.Memo);
  d.Memo.clear();
  d.MemoOuvert = false;
}

namespace {

Statut_Calcul Lance_Calcul(Donnees& d, Interface_Quilom& ui, const Demande_Calcul& demande) {
  using namespace plateforme;

  // 1. The three names as typed.
  d.NomCoordonnees = demande.Coordonnees;
  d.NomObservations = demande.Observations;
  d.NomSortie = demande.Sortie;
  d.CheminCoordonnees.clear();
  d.CheminObservations.clear();
  d.ErreurDonnees = false;
  d.EchecEcriture = false;

  // 2, 3. The input files must exist, both taken against the folder where they were typed.
  const fs::path dossier_avant = d.DossierCourant;
  if (!Fichier_Existe(d.DossierCourant, d.NomCoordonnees)) {
    ui.Boite_Message(Formate(rsfichierinexistant, {d.NomCoordonnees}));
    d.ErreurDonnees = true;
  }
  if (!d.NomObservations.empty() && !Fichier_Existe(d.DossierCourant, d.NomObservations)) {
    ui.Boite_Message(Formate(rsfichierinexistant, {d.NomObservations}));
    d.ErreurDonnees = true;
  }

  // 4. A missing file: the run does not start.
  if (d.ErreurDonnees) return Statut_Calcul::Refuse;
  // The folder of the coordinate file becomes the run's: the other relative names (the
  // outputs, the files the observation file names) are taken against it.
  {
    const fs::path dossier = Resout_Nom(d.DossierCourant, d.NomCoordonnees).parent_path();
    std::error_code ec;
    if (fs::is_directory(dossier, ec)) d.DossierCourant = dossier;
  }
  // A name typed with a relative folder of its own was found against the folder current
  // before; against the new one it would name another file. The readers open it whole;
  // the listing and the project show it as typed.
  auto nom_entier = [&dossier_avant](const std::string& nom) {
    const bool dossier_relatif = !Partie_Dossier(nom).empty() && nom[0] != '/' && nom[0] != '\\' &&
                                 !(nom.size() >= 2 && nom[1] == ':');
    return dossier_relatif ? Nom_Complet(dossier_avant, nom) : nom;
  };
  d.CheminCoordonnees = nom_entier(demande.Coordonnees);
  d.CheminObservations = nom_entier(demande.Observations);
  d.Compenser = demande.Compenser;
  d.Inverser = demande.Inverser;
  d.SauveInverse = demande.SauveInverse;
  d.Simuler = demande.Simuler;
  // Nor when an output would replace an input file or the project file, or the project an
  // input file: the user's file would be lost before anything is read.
  {
    const std::string conflit = Annonce_Sorties(d);
    if (!conflit.empty()) {
      ui.Boite_Message(conflit);
      return Statut_Calcul::Refuse;
    }
  }

  // 5. The project, with the names as typed. Without a given origin it claims none: each
  // run computes it from its own points. What it replaces is kept until the readers have
  // named every file they read: an included file that is the project gets its own content
  // back.
  const Contenu_Avant ancien_projet(Resout_Nom(d.DossierCourant, d.NomChantier));
  auto ecrit_projet = [&d, &demande]() {
    const std::string sortie = d.NomSortie;
    d.NomSortie = demande.Sortie;
    const bool ecrit = Ecrit_Config(d);
    d.NomSortie = sortie;
    return ecrit;
  };
  const auto echec_projet = [&d]() {
    return Texte_Echec_Ecriture("L'écriture du fichier de configuration %s est impossible",
                                Resout_Nom(d.DossierCourant, d.NomChantier));
  };
  if (!ecrit_projet()) {
    ui.Boite_Message(echec_projet());
    return Statut_Calcul::Erreur_Entree_Sortie;
  }

  // 6. The listing's extension (the options were taken above).
  if (Extension(d.NomSortie).empty()) d.NomSortie += ".qlm";

  // 7. The message window, not shown yet.
  d.Memo.clear();
  d.MemoOuvert = true;

  // 8. The listing.
  if (!d.FichierListing.Cree(Resout_Nom(d.DossierCourant, d.NomSortie))) {
    d.Memo.clear();
    d.MemoOuvert = false;
    ui.Boite_Message(Texte_Echec_Ecriture("La création du fichier %s est impossible",
                                          Resout_Nom(d.DossierCourant, d.NomSortie)));
    return Statut_Calcul::Erreur_Entree_Sortie;
  }

  // 9, 10. The readers.
  Lit_Donnees(d, ui);

  // Every file read is known now: an output that would replace one of them (an included
  // file) stops the run before anything more is written.
  {
    const Garde_Sorties::Refus conflit = d.Garde.Revoit();
    if (conflit.Refuse()) {
      d.FichierListing.Abandonne();
      // The project was written over a file that the run then read, as whatever kind of
      // file: that file gets its bytes back.
      if (!d.NomChantier.empty() && d.Garde.Refuserait(Resout_Nom(d.DossierCourant, d.NomChantier), Sortie_Projet))
        ancien_projet.Rend();
      d.Memo.clear();
      d.MemoOuvert = false;
      ui.Boite_Message(conflit.Message);
      return Statut_Calcul::Ecriture_Manquee;
    }
  }

  // 11. Errors in the data stop the run; otherwise the data are prepared.
  if (d.ErreurDonnees) {
    Ecrit_Message(d, rserreurfatale);
  } else {
    Prepare_Donnees(d, ui);
    if (d.ErreurDonnees) Ecrit_Message(d, rserreurfatale);
  }

  // 12. The collected messages.
  Affiche_Messages(d, ui);
  Statut_Calcul statut = Statut_Calcul::Erreur_Donnees;
  if (!d.ErreurDonnees) {
    // 13. The adjustment.
    statut = Compense(d, ui);
  }

  // 14. A run stopped before its end leaves the previous listing as it was: a cut listing
  // would look like a result. A complete one replaces it.
  if (statut == Statut_Calcul::Annule) {
    d.FichierListing.Abandonne();
    return statut;
  }
  if (!d.FichierListing.Ferme()) {
    d.EchecEcriture = true;
    ui.Boite_Message(Texte_Echec_Ecriture("L'écriture du fichier %s a échoué", Resout_Nom(d.DossierCourant, d.NomSortie)));
  }
  if ((statut == Statut_Calcul::Termine || statut == Statut_Calcul::Non_Converge) && d.EchecEcriture)
    statut = Statut_Calcul::Ecriture_Manquee;
  return statut;
}

}  // namespace

Statut_Calcul BBCalculClick(Donnees& d, Interface_Quilom& ui, const Demande_Calcul& demande) {
  const std::filesystem::path dossier = d.DossierCourant;
  const Statut_Calcul statut = Lance_Calcul(d, ui, demande);
  // A run that leaves the window open leaves the folder of the names as it found it: the
  // names typed again are taken where they were typed the first time.
  if (Fenetre_Reste_Ouverte(statut)) d.DossierCourant = dossier;
  return statut;
}
