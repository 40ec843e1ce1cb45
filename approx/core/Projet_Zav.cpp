#include "Projet_Zav.h"

#include <cmath>

#include "Fichiers.h"
#include "Messages_Zav.h"
#include "Nombres.h"
#include "Projet.h"

namespace zav {

std::string Reel_Projet(double v) { return plateforme::Format_Exposant(v, 15, 4); }

bool Ecrit_Config(Donnees& d) {
  if (d.NomChantier.empty()) return false;
  std::string t;
  auto ligne = [&t](const std::string& s) {
    t += s;
    t += "\r\n";
  };
  ligne("1");
  ligne(plateforme::Format_Entier(d.UniteAngle));
  ligne(plateforme::Format_Entier(d.NbChiffres));
  ligne(Reel_Projet(d.Latitude));
  ligne(Reel_Projet(d.CoefRefraction));
  ligne(d.NomCoordonnees);
  ligne(d.NomObservations);
  ligne(d.NomSortie);
  // Without an origin the adjustment program computes one from the points: a line 9 of
  // zeros would put a national-grid network at 0, 0, 0.
  const bool meme_projet = plateforme::Meme_Fichier(d.DossierCourant, d.NomChantier, d.ChantierLignesSuivantes);
  if (d.OrigineDonnee) {
    if (!d.TexteOrigine.empty() && meme_projet) {
      ligne(d.TexteOrigine);
    } else {
      std::string origine;
      for (double v : d.Origine) {
        if (std::signbit(v) && v != 0) origine += ' ';
        origine += Reel_Projet(v);
      }
      ligne(origine);
    }
    // The kept lines, separated by LF: a last one that is empty is a line too.
    if (meme_projet && !d.LignesSuivantes.empty())
      for (size_t debut = 0;;) {
        const size_t fin = d.LignesSuivantes.find('\n', debut);
        ligne(d.LignesSuivantes.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
        if (fin == std::string::npos) break;
        debut = fin + 1;
      }
  }
  const std::filesystem::path chemin = plateforme::Resout_Nom(d.DossierCourant, d.NomChantier);
  const bool ecrit = plateforme::Ecrit_Tout(chemin, t);
  d.Note_Ecriture(chemin, ecrit);
  return ecrit;
}

bool Lit_Config(Donnees& d, Interface_Zav& ui) {
  // Through the line reader of every text file: CR LF, LF or a lone CR end a line.
  std::string contenu;
  plateforme::Lecteur_Lignes fichier;
  bool lu = !d.NomChantier.empty() && fichier.Ouvre(plateforme::Resout_Nom(d.DossierCourant, d.NomChantier));
  for (std::string texte; lu && fichier.Lit_Ligne(texte);) {
    contenu += texte;
    contenu += '\n';
  }
  lu = lu && !fichier.Erreur();
  bool incorrect = false;
  // A project that gives no origin (no line 9, or a line that cannot be read before it or
  // in it) has none: it never takes over the origin of the project opened before it, which
  // it would then be written with. Nor the lines that followed that project's line 9.
  d.Origine = {0, 0, 0};
  d.OrigineDonnee = false;
  d.TexteOrigine.clear();
  d.LignesSuivantes.clear();
  if (lu) {
    plateforme::Curseur_Projet c(contenu);
    plateforme::Lignes_Projet l;
    lu = plateforme::Lit_Lignes_Projet(c, l, true);
    if (l.Lues >= 2) {
      if (l.UniteAngle >= 1 && l.UniteAngle <= 3)
        d.UniteAngle = l.UniteAngle;
      else
        incorrect = true;
    }
    if (l.Lues >= 3) {
      if (l.NbChiffres >= 0 && l.NbChiffres <= 10)
        d.NbChiffres = l.NbChiffres;
      else
        incorrect = true;
    }
    if (l.Lues >= 4) d.Latitude = l.Latitude;
    if (l.Lues >= 5) d.CoefRefraction = l.CoefRefraction;
    if (l.Lues >= 6) d.NomCoordonnees = l.NomCoordonnees;
    if (l.Lues >= 7) d.NomObservations = l.NomObservations;
    if (l.Lues >= 8) d.NomSortie = l.NomSortie;
    if (lu) {
      if (l.Origine_Presente) {
        d.Origine = {l.Origine[0], l.Origine[1], l.Origine[2]};
        d.OrigineDonnee = true;
        d.TexteOrigine = l.Texte_Origine;
      }
      // The lines after line 9 belong to the adjustment program (its scale factor): they
      // go back unchanged into this project when it is written.
      if (l.Origine_Presente && c.Reste()) {
        d.LignesSuivantes.assign(c.Suite());
        if (!d.LignesSuivantes.empty() && d.LignesSuivantes.back() == '\n') d.LignesSuivantes.pop_back();
      }
      d.ChantierLignesSuivantes = d.NomChantier;
    }
  }
  if (!lu || incorrect) ui.Boite_Message(rserreurconfig);
  return lu && !incorrect;
}

void Nouveau_Chantier(Donnees& d, const std::string& nom) {
  d.NomCoordonnees.clear();
  d.NomObservations.clear();
  d.NomSortie.clear();
  d.NomChantier = nom;
  d.LignesSuivantes.clear();
  d.ChantierLignesSuivantes.clear();
}

void Origine_Modifiee(Donnees& d) {
  d.OrigineDonnee = true;
  d.TexteOrigine.clear();
}

}  // namespace zav
