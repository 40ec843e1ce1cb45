/*
 * Turns each measurement node, in tree order, into up to three observation lines. First it
 * collects the lines and the reasons for skipping measurements, and writes nothing if no line
 * results. The sitting's guard can refuse the path, or the person can decline to replace an
 * existing file. Only after the file closes without error is it recorded in the guard and the
 * skipped measurements reported.
 */
#include "Export.h"

#include <cmath>
#include <vector>

#include "Cp1252.h"
#include "Fichiers.h"
#include "Nombres.h"
#include "Saisie.h"
#include "Valeurs.h"

namespace {

void Ajoute_Champ(std::string& ligne, std::string texte) {
  // A text that does not start with a blank filled its width, so a separating blank is added.
  if (!texte.empty() && texte[0] != ' ') ligne += ' ';
  ligne += texte;
}

struct Ligne_Mesure {
  int code;
  double valeur, sigma_constant, sigma_proportionnel;
  bool exposant;
};

// A direction as the file writes it: within one turn at its four decimals, so that a
// mean of 399.99998 is written 0.0000, not 400.0000.
double Direction_Ecrite(double gon) {
  const double v = Direction_Dans_Un_Tour(gon);
  // A direction that rounds to 400.0000 at four decimals is written as 0, so a written value is
  // always below 400.
  return plateforme::Format_Fixe(v, 0, 4) == "400.0000" ? 0 : v;
}

// Why a measurement holds a value that no instrument gives (a reading beyond one turn, a
// distance not above 0 or beyond 100 km, a height beyond ±1000 m), empty when it holds none.
std::string Valeur_Absurde(const TMesure& m) {
  std::string r;
  auto voit = [&r](std::string refus) {
    // Only the first reason found is kept.
    if (r.empty()) r = std::move(refus);
  };
  for (int f = 0; f < 2; ++f) {
    if (m.Hz.Present(f)) voit(plateforme::Refus_Angle(m.Hz.Lect[f].Valeur()));
    if (m.V.Present(f)) voit(plateforme::Refus_Angle(m.V.Lect[f].Valeur()));
  }
  if (m.V.Une_Lecture()) voit(plateforme::Refus_Angle(m.V.Moy.Valeur()));
  const TLectureDist& d = m.Distances;
  for (int i = 0; i < 3; ++i)
    if (d.Present(i)) voit(plateforme::Refus_Distance(d.Lect[i].Valeur()));
  // The distance is checked with the prism constant added, which is the value the line writes.
  if (d.Une_Lecture()) voit(plateforme::Refus_Distance(d.Moy.Valeur() + d.ConstPrisme / 1000.0));
  voit(plateforme::Refus_Hauteur(m.InfoStation.HApp));
  voit(plateforme::Refus_Hauteur(m.InfoVisee.HVise));
  return r;
}

}  // namespace

std::string Ligne_Observation(int code, std::string_view station, std::string_view vise, double valeur,
                              double sigma_constant, double sigma_proportionnel, bool exposant,
                              double hauteur_station, double hauteur_vise) {
  std::string ligne = plateforme::Format_Entier(code, 2);
  Ajoute_Champ(ligne, plateforme::A_Droite(station, 10));
  Ajoute_Champ(ligne, plateforme::A_Droite(vise, 10));
  Ajoute_Champ(ligne, plateforme::Format_Fixe(valeur, 12, 4));
  Ajoute_Champ(ligne, plateforme::Format_Fixe(sigma_constant, 10, 4));
  Ajoute_Champ(ligne, exposant ? plateforme::Format_Exposant(sigma_proportionnel, 4, 4)
                        : plateforme::Format_Fixe(sigma_proportionnel, 12, 4));
  Ajoute_Champ(ligne, plateforme::Format_Fixe(hauteur_station, 10, 4));
  Ajoute_Champ(ligne, plateforme::Format_Fixe(hauteur_vise, 10, 4));
  return ligne;
}

bool ExporteObservations(Carnet& c, Interface_Carnex& ui, const std::filesystem::path& chemin) {
  const std::string nom = plateforme::Nom_Complet({}, chemin.string());
  // The lines first: a file that would hold no measure is not written.
  std::vector<std::string> lignes, laissees;
  // rang counts every measurement node, including those without readings, so a report names the
  // measurement by its place in tree order.
  int rang = 0;
  c.ListeMesures.Parcours([&](const Noeud& n) {
    if (n.Est_Station()) return;
    ++rang;
    const TMesure& m = *n.Mesure;
    const std::string station = m.InfoStation.NomStation.Texte();
    const std::string vise = m.InfoVisee.NomVise.Texte();
    std::vector<Ligne_Mesure> mesure;
    if (m.Hz.Une_Lecture())
      mesure.push_back({m.Hz.Reference ? 7 : 5, Direction_Ecrite(m.Hz.Moy.Valeur()), m.Hz.PrecInstr / 1000.0,
                        m.Hz.PrecPoint / 1000.0, false});
    if (m.V.Une_Lecture())
      mesure.push_back({6, m.V.Moy.Valeur(), m.V.PrecInstr / 1000.0, m.V.PrecPoint / 1000.0, false});
    const TLectureDist& d = m.Distances;
    if (d.Une_Lecture())
      mesure.push_back({d.TypeDist == 1 ? 2 : 3, d.Moy.Valeur() + d.ConstPrisme / 1000.0, d.PrecCste / 1000.0,
                        d.PrecPpm / 1000000.0, true});
    // A measurement without any reading gives no line and no report.
    if (mesure.empty()) return;
    auto designation = [&] {
      return "Mesure " + std::to_string(rang) + " (" + plateforme::Cp1252_Vers_Utf8(station) + " → " +
             plateforme::Cp1252_Vers_Utf8(vise) + ")";
    };
    if (!Nom_Utilisable(station) || !Nom_Utilisable(vise)) {
      laissees.push_back(designation() + " : nom de point vide ou contenant un blanc ou un séparateur");
      return;
    }
    const double hs = m.InfoStation.HApp, hv = m.InfoVisee.HVise;
    // One non-finite value drops all lines of the measurement, not just its own line.
    for (const Ligne_Mesure& l : mesure)
      if (!std::isfinite(l.valeur) || !std::isfinite(l.sigma_constant) || !std::isfinite(l.sigma_proportionnel) ||
          !std::isfinite(hs) || !std::isfinite(hv)) {
        laissees.push_back(designation() + " : valeur non numérique");
        return;
      }
    // A field book loaded from a file may hold what no reader or entry takes now.
    const std::string absurde = Valeur_Absurde(m);
    if (!absurde.empty()) {
      laissees.push_back(designation() + " : " + absurde);
      return;
    }
    for (const Ligne_Mesure& l : mesure)
      lignes.push_back(Ligne_Observation(l.code, station, vise, l.valeur, l.sigma_constant, l.sigma_proportionnel,
                                         l.exposant, hs, hv));
  });
  if (lignes.empty()) {
    if (!laissees.empty()) ui.Compte_Rendu("Mesures non exportées vers " + nom, laissees);
    ui.Boite_Message("Aucune mesure à exporter : le fichier " + nom + " n'est pas écrit");
    return false;
  }
  // The guard and the replacement question come only after lines exist, so an empty export never
  // asks anything.
  if (!c.Accepte_Sortie(ui, chemin, Fichier_Export)) return false;
  plateforme::Fichier_Sortie f;
  if (!f.Cree(chemin)) {
    ui.Boite_Message("Impossible de créer le fichier " + nom);
    return false;
  }
  for (const std::string& l : lignes) f.Ecrit_Ligne(l);
  // A failed close means the existing file was not replaced.
  if (!f.Ferme()) {
    ui.Boite_Message("Erreur d'écriture du fichier " + nom + " : il n'a pas été remplacé");
    return false;
  }
  // The path is recorded only after a complete write, so a later save of a field book to it is
  // refused.
  c.Garde.Sortie(chemin, Fichier_Export, rsexportsurimprime);
  if (!laissees.empty()) ui.Compte_Rendu("Mesures non exportées vers " + nom, laissees);
  return true;
}
