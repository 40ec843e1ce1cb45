#include "Compense.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Avancement.h"
#include "Dessin_Svg.h"
#include "Determination.h"
#include "Ellipsoides.h"
#include "Equations_Photo.h"
#include "Formation.h"
#include "Fichiers.h"
#include "Listing_Residus.h"
#include "Matrices.h"
#include "Nombres.h"
#include "Pagination.h"
#include "Preparation.h"
#include "Rotations.h"
#include "Sorties.h"
#include "TMC.h"
#include "Utilitaires.h"
#include "Verdict.h"

namespace {

void Ligne(Donnees& d, const std::string& texte) { d.FichierListing.Ecrit_Ligne(texte); }

// "%8d"-style models: the text before the place holder, then the number.
std::string Avec_Entier(const char* modele, long long n, int largeur) {
  std::string m(modele);
  const size_t p = m.find('%');
  const size_t fin = m.find('d', p);
  return m.substr(0, p) + plateforme::Format_Entier(n, largeur) + m.substr(fin + 1);
}

// "Sigma_0 avant itération %3d : %12.5f".
std::string Ligne_Sigma0(int32_t iteration, double sigma0) {
  std::string m(rssigma0);
  const size_t p = m.find("%3d");
  return m.substr(0, p) + plateforme::Format_Entier(iteration, 3) + " : " + plateforme::Format_Colonne(sigma0, 12, 5);
}

// Applies the correction (s(a), s(a+1), s(a+2)) to a rotation on the right.
template <class Objet>
void Tourne(Objet& o, TMC& s, Corrections& c) {
  const int32_t a = o.PremiereInconnue;
  const double w[3] = {s.Solution(a), s.Solution(a + 1), s.Solution(a + 2)};
  const double theta = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  c.Angles = std::fmax(c.Angles, theta);
  for (int k = 0; k < 3; ++k) o.IncrementRotation[k] = w[k];
  if (!(theta > 0)) return;
  for (int k = 0; k < 3; ++k) o.IncrementRotation[k] = w[k] / theta;
  Matrice_Rotation r;
  Rotation_Axe_Angle(w[0] / theta, w[1] / theta, w[2] / theta, theta, r);
  Tab_Terme M(o.Rotation.begin(), o.Rotation.end()), dR(r.begin(), r.end()), P(9);
  Mat_Produit(M, dR, P, 3, 3, 3);
  for (int k = 0; k < 9; ++k) o.Rotation[k] = P[k];
}

// The measures reported in the listing during the passes: one message box per run.
struct Signalement {
  bool Montre = false;
  void Montre_Si_Besoin(const Contexte_Equations& c, Interface_Quilom& ui) {
    if (Montre || c.Nb_Signalees == 0) return;
    Montre = true;
    ui.Boite_Message(Formate(rsmesuressignalees, {Texte_Entier(c.Nb_Signalees)}));
  }
};

// The unknowns that the last solution held, as the solver names them: those decided held
// by the first solution of the series that reached them, held in each of its iterations
// and in the inverse, and those that no equation reaches.
std::set<Inconnue_Bloquee> Tenues(const TMC& s) {
  std::set<Inconnue_Bloquee> r;
  const Tab_Bool& tenues = s.Colonnes_Tenues();
  for (size_t j = 0; j < tenues.size(); ++j)
    if (tenues[j]) {
      const Colonne& c = s.Lit_Colonne(static_cast<int32_t>(j));
      r.emplace(c.Noeud, c.Numero);
    }
  return r;
}

// The block of the points that the adjustment does not determine; the lines for the
// message window (a series that did not converge, the images and frames not determined,
// the groups that no known point anchors) are shown there too, after `avant`. A window
// shown ends with the verdict of the last series, `verdict`.
void Nomme_Non_Determines(Donnees& d, Interface_Quilom& ui, const std::set<Inconnue_Bloquee>& bloquees,
                          std::vector<std::string> avant = {}, const std::vector<std::string>& verdict = {}) {
  const std::vector<std::string> lignes = Liste_Points_Non_Determines(d, bloquees);
  avant.insert(avant.end(), lignes.begin(), lignes.end());
  if (!verdict.empty()) {
    if (!avant.empty()) avant.emplace_back();
    avant.insert(avant.end(), verdict.begin(), verdict.end());
  }
  if (avant.empty()) return;
  ui.Montre_Messages(avant);
}

// A network that drifts away: often one that no known point holds. The points that are
// tied to none are named with the stop.
Statut_Calcul Divergence(Donnees& d, Interface_Quilom& ui, const std::set<Inconnue_Bloquee>& bloquees) {
  Nomme_Non_Determines(d, ui, bloquees);
  std::vector<uint8_t> non_rattaches = d.NonDetermine;
  for (uint8_t& m : non_rattaches) m &= Indetermine_Plani | Indetermine_Alti;
  std::string texte = rsdivergence;
  if (std::any_of(non_rattaches.begin(), non_rattaches.end(), [](uint8_t m) { return m != 0; }))
  {
    texte += '\n';
    texte += Formate(rsnonrattaches, {Noms_Marques(d, non_rattaches, 20)});
  }
  Saut_Page(d, 1);
  Ligne(d, rsdivergence);
  ui.Boite_Message(texte);
  return Statut_Calcul::Erreur_Donnees;
}

// Corrections that grew at each of the last three iterations, beyond what convergence
// allows: the computation runs away (corrections that only wander do not).
bool Croissantes(const std::vector<Corrections>& suite) {
  auto croit = [&suite](double Corrections::*champ, double seuil) {
    const size_t n = suite.size();
    if (n < 4 || !(suite[n - 1].*champ > seuil)) return false;
    for (size_t k = n - 3; k < n; ++k)
      if (!(suite[k].*champ > suite[k - 1].*champ)) return false;
    return true;
  };
  return croit(&Corrections::Coordonnees, Seuil_Convergence_Coordonnee) ||
         croit(&Corrections::Angles, Seuil_Convergence_Angle);
}

// What the status bar calls the stages of a solution: those of an iteration, and those of
// the inverse that the precisions need.
std::string Nom_Etape(Etape_Resolution e, bool inverse) {
  switch (e) {
    case Etape_Resolution::Factorisation: return inverse ? "inverse : factorisation" : "factorisation";
    case Etape_Resolution::Substitution: return "solution";
    case Etape_Resolution::Inverse: return "inverse";
    case Etape_Resolution::Mise_A_Zero: return "mise à zéro";
    case Etape_Resolution::Formation: return inverse ? "inverse : équations" : "équations";
  }
  return {};
}

// A close of the main window asked at a pass of the events: nothing more is computed.
Statut_Calcul Arrete(Donnees& d) {
  d.Fermeture_Demandee = true;
  return Statut_Calcul::Annule;
}

Statut_Calcul Compensation(Donnees& d, Interface_Quilom& ui) {
  using plateforme::Format_Fixe;

  // A run with a given origin and no point has nothing to adjust.
  if (d.NbPoints() == 0) return Statut_Calcul::Termine;

  // The window repaints and hears "Fermer" at each stage and, in the solutions, between
  // blocks of columns.
  Avancement av(ui);
  if (av.Etape("structure")) return Arrete(d);

  // 1. Structure. The events pass while the store is allocated and cleared too.
  TMC s(Noeuds_Des_Points(d) + d.NbCapteursCalibres);
  s.Nb_Fils = d.NbFils;
  s.Inversion = false;
  bool passe_inverse = false;
  std::optional<Etape_Resolution> etape;
  s.Rappel = [&](Etape_Resolution e, double part) {
    if (etape != e) {
      etape = e;
      if (av.Etape(Nom_Etape(e, passe_inverse))) return false;
    }
    return !av.Progres(part);
  };
  Structure_Inconnues(d, s);
  s.Nb_Essais = 0;
  s.Prepare();
  Ligne(d, Avec_Entier(rsnombreinconnues, s.Nb_Inconnues, 8));
  Ligne(d, Avec_Entier(rstaillematrice, s.Taille_Matrice, 8));
  // A sensor to be calibrated has its unknowns, and no equation reaches them: the solver
  // holds them, and they are said once to be no adjusted calibration.
  for (const Type_Capteur& capteur : d.Capteurs)
    if (capteur.Calibre) Ligne(d, Formate(rsetalonnage, {capteur.Fichier}));

  Recepteur_TMC recepteur(s);
  Contexte_Equations c;
  c.Solveur = &recepteur;
  c.Signalees.assign(static_cast<size_t>(d.NbMesures()) + 1, 0);
  Signalement signalement;
  std::set<Inconnue_Bloquee> bloquees;
  // Below this ratio of its reduced pivot to its own normal term an unknown is held: a
  // datum that only the earth's curvature ties to the measures.
  s.Seuil_Relatif = Seuil_Pivot_Relatif;
  std::string non_converge;  // the line of a last series that did not converge

  // 2, 3. Series of iterations, each followed by the review. The copies of the observation
  // files that a pass without "Compenser" makes wait for the review's "Accepter": a run
  // stopped there writes none.
  std::vector<Copie_Observations> copies;
  for (;;) {
    // A close of the main window asked while a window of the run was open (the message
    // window, the review): nothing more is computed or written.
    if (d.Fermeture_Demandee) return Statut_Calcul::Annule;
    int32_t serie = 0;
    bool sans_surabondance = false;
    // The unknowns to hold are decided by the series' first solution, from the values it
    // starts with, and held in each of its iterations: one datum for the whole series. An
    // unknown that no equation reaches at its start value (a point on the line of the two
    // stations whose directions fix it) is decided by the first solution that reaches it.
    s.Tenues_Imposees = false;
    non_converge.clear();
    std::vector<Corrections> suite;  // those of the series' iterations
    for (;;) {
      ui.Panneau(2, Formate("itération %d", {Texte_Entier(d.NumIteration)}));
      if (av.Etape("équations")) return Arrete(d);
      etape = Etape_Resolution::Formation;
      Forme_Normales(d, c);
      if (!d.Compenser) {
        if (av.Etape("résidus avant compensation")) return Arrete(d);
        s.Remise_A_Zero();
        Saut_Page(d, 3);
        Ligne(d, "");
        Ligne(d, rsresiduinitial);
        Ligne(d, "");
        Liste_Residus(d, copies);
        Saut_Page(d, 1);
        Ligne(d, "");
        break;
      }
      // The events pass at the start of the solution, and on between its blocks.
      etape.reset();
      s.Resout();
      s.Tenues_Imposees = true;
      bloquees = Tenues(s);
      d.Verdict = Verdict_Solution(d, s);
      const bool redondance = s.Nb_Equations > s.Nb_Inconnues;
      const Corrections corr = Mise_A_Jour_Inconnues(d, s);
      if (!Valeurs_Finies(d) || !std::isfinite(s.Sigma0)) return Divergence(d, ui, bloquees);
      etape.reset();
      s.Remise_A_Zero();
      ++d.NumIteration;
      ++serie;
      suite.push_back(corr);
      // Corrections that have vanished end a series: without redundancy sigma nought
      // cannot change, and with exact readings it is a rounding whose relative change
      // means nothing. Otherwise, with redundancy, sigma nought must settle and the
      // corrections be small too: a computation that runs away can round sigma nought to
      // exactly 0 while its points fly off.
      const bool arretees = corr.Coordonnees < Seuil_Correction_Coordonnee && corr.Angles < Seuil_Correction_Angle;
      const bool converge = arretees || (redondance && std::fabs(s.Variation_Sigma0) < Seuil_Variation_Sigma0 &&
                                         corr.Coordonnees < Seuil_Convergence_Coordonnee &&
                                         corr.Angles < Seuil_Convergence_Angle);
      const bool fin = converge || d.NumIteration == Iterations_Max || serie >= Iterations_Max || d.Simuler;
      sans_surabondance = !redondance;
      d.Verdict.Iterations = serie;
      d.Verdict.Converge = converge;
      Saut_Page(d, 1);
      d.Sigma0 = d.Simuler || !redondance ? 1.0f : static_cast<float>(s.Sigma0);
      ui.Panneau(3, "sigma " + Format_Fixe(s.Sigma0, 0, 4));
      Ligne(d, Ligne_Sigma0(d.NumIteration, s.Sigma0));
      // A series that ends unconverged while its corrections keep growing has run away:
      // its coordinates mean nothing.
      if (fin && !converge && !d.Simuler && Croissantes(suite)) return Divergence(d, ui, bloquees);
      // Stopped by the bound: the results are written, so that the person can start again
      // from them, and the run says it did not converge.
      if (fin && !converge && !d.Simuler) {
        non_converge = Formate(rsnonconvergence, {Texte_Entier(d.NumIteration)});
        Saut_Page(d, 1);
        Ligne(d, non_converge);
      }
      if (fin) break;
    }
    if (d.Compenser && sans_surabondance && !d.Simuler) {
      Saut_Page(d, 1);
      Ligne(d, rssanssurabondance);
    }
    // The series in figures and the global test of its sigma nought.
    if (d.Compenser) {
      const std::vector<std::string> verdict = Lignes_Verdict(d.Verdict);
      Saut_Page(d, static_cast<int32_t>(verdict.size()) + 1);
      Ligne(d, "");
      for (const std::string& l : verdict) Ligne(d, l);
    }
    signalement.Montre_Si_Besoin(c, ui);
    if (av.Etape("revue des résidus")) return Arrete(d);
    const Choix_Revue choix = ui.Revue_Residus(d);
    if (d.Fermeture_Demandee) return Statut_Calcul::Annule;
    if (choix == Choix_Revue::Accepter) break;
  }
  Ecrit_Copies(d, ui, copies);

  // 4. The inverse and the precisions of the computed values.
  d.InverseDisponible = false;
  if (d.Inverser) {
    if (av.Etape("inverse : équations")) return Arrete(d);
    passe_inverse = true;
    etape = Etape_Resolution::Formation;
    Forme_Normales(d, c);
    s.Inversion = true;
    etape.reset();
    s.Resout();
    bloquees = Tenues(s);
    if (av.Etape("précisions")) return Arrete(d);
    Calcule_Variances(d, c);
  }
  signalement.Montre_Si_Besoin(c, ui);

  // 5. The results, after the points that they do not determine. They take little time and
  // go together: a close asked while they are written waits until they all are.
  if (d.Compenser) {
    Nomme_Non_Determines(d, ui, bloquees,
                         non_converge.empty() ? std::vector<std::string>{} : std::vector<std::string>{non_converge},
                         Lignes_Verdict(d.Verdict));
    Saut_Page(d, 3);
    Ligne(d, "");
    Ligne(d, rsresidufinal);
    Ligne(d, "");
    // The residuals after adjustment, before the points go back to projection coordinates.
    Liste_Residus(d, ui);
    Resultats_Vers_Projection(d);
    // A point that no measure names is written as it was read, not through the local
    // system and back; so are the plan of a point that only height differences name (a
    // point given in height only, at 0, 0) and the height of one that only plan measures
    // name: the solver held them.
    const std::vector<uint8_t> axes = Atteinte_Par_Axe(d);
    for (int32_t p = 1; p <= d.NbPoints(); ++p)
      if (static_cast<size_t>(p) < d.CoordonneesLues.size()) {
        Type_Point& P = d.Points[p];
        const std::array<double, 3>& l = d.CoordonneesLues[static_cast<size_t>(p)];
        const bool sans_inconnue = P.PremiereInconnue < 1;
        if (sans_inconnue || !(axes[static_cast<size_t>(p)] & Plan_Nomme)) {
          P.X = P.X0 = l[0];
          P.Y = P.Y0 = l[1];
        }
        if (sans_inconnue || !(axes[static_cast<size_t>(p)] & Hauteur_Nomme)) P.Z = P.Z0 = l[2];
      }
    av.Etape("coordonnées");
    Liste_Coordonnees(d, ui);
    if (d.Inverser) {
      av.Etape("ellipsoïdes");
      Ellipsoides_Erreur(d, [&s](int32_t i, int32_t j) { return s.Terme_Inverse(i, j); });
      if (d.SauveInverse && !Sauve_Inverse(d, s.Nb_Inconnues)) {
        d.EchecEcriture = true;
        const std::string texte = Texte_Echec_Ecriture(
            "L'écriture du fichier %s a échoué", plateforme::Resout_Nom(d.DossierCourant, Nom_Fichier_Inverse));
        Saut_Page(d, 1);
        Ligne(d, texte);
        ui.Boite_Message(texte);
      }
    }
    av.Etape("dessin du réseau");
    const Terme_Covariance inverse = [&s](int32_t i, int32_t j) { return s.Terme_Inverse(i, j); };
    Dessine_Reseau(d, ui, d.Inverser ? &inverse : nullptr);
  }
  if (av.Arret()) d.Fermeture_Demandee = true;
  return d.Compenser && !non_converge.empty() ? Statut_Calcul::Non_Converge : Statut_Calcul::Termine;
}

}  // namespace

int32_t Noeuds_Des_Points(Donnees& d) {
  const int32_t np = d.NbPoints();
  const std::vector<uint8_t> atteinte = Atteinte_Des_Points(d);
  std::vector<int32_t>& noeud = d.NoeudPoint;
  noeud.assign(static_cast<size_t>(np) + 1, 0);
  int32_t n = 0;
  for (int32_t p = 1; p <= np; ++p)
    if (atteinte[static_cast<size_t>(p)] & Point_Nomme) noeud[static_cast<size_t>(p)] = ++n;
  return n;
}

void Structure_Inconnues(Donnees& d, TMC& s) {
  const int32_t np = d.NbPoints();
  const int32_t nn = Noeuds_Des_Points(d);
  const std::vector<int32_t>& noeud = d.NoeudPoint;
  // Node sizes: 3 a point, 8 a calibrated sensor, then what each station carries.
  for (int32_t k = 1; k <= nn; ++k) s.Ecrit_Taille_Noeud(k, 3);
  for (int32_t j = 1; j <= d.NbCapteursCalibres; ++j) s.Ecrit_Taille_Noeud(nn + j, 8);
  auto ajoute = [&s, &noeud](int32_t point, int32_t n) {
    const int32_t x = noeud[static_cast<size_t>(point)];
    s.Ecrit_Taille_Noeud(x, s.Lit_Taille_Noeud(x) + n);
  };
  for (int32_t t = 1; t <= d.NbTours(); ++t) ajoute(d.Tours[static_cast<size_t>(t)].Station, 1);
  for (const Type_Cliche& c : d.Cliches) ajoute(c.Station, 3);
  for (const Type_Repere& r : d.Reperes) ajoute(r.Station, 3);

  // Numbering: a point's X, Y, Z, then its rounds, images and frames in their order.
  std::vector<std::vector<int32_t>> tours(static_cast<size_t>(np) + 1), cliches(static_cast<size_t>(np) + 1),
      reperes(static_cast<size_t>(np) + 1);
  for (int32_t t = 1; t <= d.NbTours(); ++t) tours[d.Tours[static_cast<size_t>(t)].Station].push_back(t);
  for (int32_t i = 1; i <= d.NbCliches(); ++i) cliches[d.Cliches[i].Station].push_back(i);
  for (int32_t i = 1; i <= d.NbReperes(); ++i) reperes[d.Reperes[i].Station].push_back(i);
  int32_t b = 1;
  for (int32_t k = 1; k <= np; ++k) {
    if (noeud[static_cast<size_t>(k)] == 0) {
      d.Points[k].PremiereInconnue = 0;
      continue;
    }
    d.Points[k].PremiereInconnue = b;
    int32_t u = b + 3;
    for (int32_t t : tours[k]) d.Tours[static_cast<size_t>(t)].InconnueV0 = u++;
    for (int32_t i : cliches[k]) {
      d.Cliches[i].PremiereInconnue = u;
      u += 3;
    }
    for (int32_t i : reperes[k]) {
      d.Reperes[i].PremiereInconnue = u;
      u += 3;
    }
    b += s.Lit_Taille_Noeud(noeud[static_cast<size_t>(k)]);
  }
  for (Type_Capteur& c : d.Capteurs)
    if (c.Calibre) {
      c.PremiereInconnue = b;
      b += 8;
    }

  // Links, from the incidence of every point gathered in one pass.
  std::vector<std::vector<int32_t>> lies(static_cast<size_t>(np) + 1);
  auto lie = [&lies, np](int32_t g, int32_t x) {
    if (g < 1 || g > np || x < 1 || x > np) return;
    lies[g].push_back(x);
    lies[x].push_back(g);
  };
  for (const Type_Mesure& m : d.Mesures)
    if (m.Code >= Mes_Distance && m.Code <= Mes_Coincidence_Plani) lie(m.Station, m.Vise);
  for (const Type_Cliche& c : d.Cliches)
    for (int32_t k = c.PremiereMesure; k <= c.DerniereMesure; ++k)
      if (d.MesuresPhoto[k].Point > 0) lie(c.Station, d.MesuresPhoto[k].Point);
  for (const Type_Repere& r : d.Reperes)
    for (int32_t k = r.PremiereMesure; k <= r.DerniereMesure; ++k)
      if (d.MesuresRepere[k].Point > 0) lie(r.Station, d.MesuresRepere[k].Point);
  for (int32_t g = 1; g <= np; ++g) {
    if (noeud[static_cast<size_t>(g)] == 0) continue;
    for (int32_t x : lies[g]) s.Marque_Noeud(noeud[static_cast<size_t>(x)], true);
    s.Connecte_Marques(noeud[static_cast<size_t>(g)], true);
  }
}

void Forme_Normales(Donnees& d, Contexte_Equations& c) {
  d.NbContraintes = 0;
  Passe_Equations(d, c, false);
}

void Calcule_Variances(Donnees& d, Contexte_Equations& c) {
  d.InverseDisponible = true;
  Passe_Equations(d, c, true);
}

Corrections Mise_A_Jour_Inconnues(Donnees& d, TMC& s) {
  Corrections c;
  for (Type_Point& p : d.Points) {
    const int32_t a = p.PremiereInconnue;
    if (a < 1) continue;  // no measure names it: no unknowns
    const double dx = s.Solution(a), dy = s.Solution(a + 1), dz = s.Solution(a + 2);
    p.X -= dx;
    p.Y -= dy;
    p.Z -= dz;
    c.Coordonnees = std::fmax(c.Coordonnees, std::fmax(std::fabs(dx), std::fmax(std::fabs(dy), std::fabs(dz))));
    if (!std::isfinite(dx + dy + dz)) c.Coordonnees = HUGE_VAL;
  }
  for (int32_t t = 1; t <= d.NbTours(); ++t) {
    Type_Tour& r = d.Tours[static_cast<size_t>(t)];
    const double v = s.Solution(r.InconnueV0);
    r.V0 += v;
    c.Angles = std::fmax(c.Angles, std::fabs(v));
  }
  for (Type_Cliche& o : d.Cliches) Tourne(o, s, c);
  for (Type_Repere& o : d.Reperes) Tourne(o, s, c);
  return c;
}

bool Valeurs_Finies(const Donnees& d) {
  const double R2 = d.RayonTerre * d.RayonTerre;
  for (const Type_Point& p : d.Points) {
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) return false;
    if (p.X * p.X + p.Y * p.Y >= R2) return false;
  }
  for (int32_t t = 1; t <= d.NbTours(); ++t)
    if (!std::isfinite(d.Tours[static_cast<size_t>(t)].V0)) return false;
  for (const Type_Cliche& o : d.Cliches)
    for (double v : o.Rotation)
      if (!std::isfinite(v)) return false;
  for (const Type_Repere& o : d.Reperes)
    for (double v : o.Rotation)
      if (!std::isfinite(v)) return false;
  return true;
}

bool Sauve_Inverse(Donnees& d, int32_t nb_inconnues) {
  plateforme::Fichier_Sortie f;
  if (!f.Cree(plateforme::Resout_Nom(d.DossierCourant, Nom_Fichier_Inverse))) return false;
  for (int32_t u = 1; u <= nb_inconnues; ++u) f.Ecrit_Ligne("Inconnue " + Texte_Entier(u));
  return f.Ferme();
}

Statut_Calcul Calcul_Compensation(Donnees& d, Interface_Quilom& ui) {
  try {
    return Compensation(d, ui);
  } catch (const Resolution_Interrompue&) {
    // A close asked while the solver ran: it stopped between two blocks of columns.
    return Arrete(d);
  } catch (const std::exception& e) {
    // A structure the solver refuses, or memory exhausted: reported, and the run stops
    // as after an error of the data.
    const std::string texte = Formate(rserreurcalcul, {e.what()});
    Saut_Page(d, 1);
    Ligne(d, texte);
    ui.Boite_Message(texte);
    return Statut_Calcul::Erreur_Donnees;
  }
}
