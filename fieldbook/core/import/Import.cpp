/*
 * Reads the chosen instrument files one after another and files their face observations into the
 * tree of the field book. `Importe` makes one `Import_Fichiers` for the whole run, then for each
 * file calls `Ouvre`, the reader and `Fin_Fichier`, and finally `Ferme_Station` for the last
 * station. A reader pulls lines with `Ligne_Suivante` and fields with `Colonnes`, `LitReel` and
 * `LitEntier`. It opens stations with `Station` and hands each face to `RangeMesure`, which pairs
 * it with a measurement waiting for that face or makes a new one. Problems collect in `compte_`
 * and are shown once per file.
 */
#include "Import.h"

#include <cmath>

#include "Blancs.h"
#include "Cp1252.h"
#include "Nombres.h"
#include "Valeurs.h"

namespace {

// A line as a message shows it: in the windows' characters, and not endless.
std::string Montrable(std::string_view ligne) {
  // The line is cut before conversion, so a 500-byte line shows its first 200 bytes followed by
  // "…".
  constexpr size_t Maximum = 200;
  std::string t = plateforme::Cp1252_Vers_Utf8(ligne.substr(0, Maximum));
  if (ligne.size() > Maximum) t += "…";
  return t;
}

// Heights and the prism constant are stored as 32-bit floats, so a double such as 1e39 that
// becomes infinite as a float is refused.
bool Flottant(double v) { return std::isfinite(static_cast<float>(v)); }

// An empty result means the value is accepted; the last return covers an enum value outside the
// three kinds.
std::string Refus(Genre_Valeur genre, double valeur) {
  switch (genre) {
    case Genre_Valeur::Angle: return plateforme::Refus_Angle(valeur);
    case Genre_Valeur::Distance: return plateforme::Refus_Distance(valeur);
    case Genre_Valeur::Hauteur: return plateforme::Refus_Hauteur(valeur);
  }
  return {};
}

// An empty text passes, so an empty `reste` is accepted and padded to "0000".
bool Chiffres(std::string_view t) {
  for (char ch : t)
    if (ch < '0' || ch > '9') return false;
  return true;
}

}  // namespace

// Example: degres "12", reste "3045" gives 30 minutes and seconds read from "45.0"; (12 + 0.5 +
// 0.0125) × 400 / 360 = 13.902777… gon. With reste "304512" the seconds text is "45.120". With
// reste "3" the padded "3000" gives 30 minutes and 0 seconds.
bool Sexagesimal_Vers_Gon(std::string_view degres, std::string_view reste, double& gon, bool& hors_59) {
  hors_59 = false;
  if (degres.empty() || degres.size() > 15 || !Chiffres(degres) || !Chiffres(reste)) return false;
  std::string mmss(reste);
  if (mmss.size() < 4) mmss.append(4 - mmss.size(), '0');
  const int minutes = (mmss[0] - '0') * 10 + (mmss[1] - '0');
  double secondes = 0;
  const std::string texte_secondes = mmss.substr(2, 2) + "." + mmss.substr(4) + "0";
  if (!plateforme::Lit_Reel(texte_secondes, secondes)) return false;
  // Minutes or seconds from 60 on still give a gon value; the caller decides whether to keep it.
  hors_59 = minutes >= 60 || secondes >= 60;
  double d = 0;
  plateforme::Lit_Reel(degres, d);
  gon = (d + minutes / 60.0 + secondes / 3600) * 400 / 360;
  return true;
}

// `coupes_` starts with the points already in the book, so a file name sharing its first 8 bytes
// with an existing point is reported too. `try_emplace` keeps the first name for a repeated
// prefix.
Import_Fichiers::Import_Fichiers(Carnet& c, Interface_Carnex& ui)
    : c_(c), ui_(ui), debut_recherche_(c.NoeudStation) {
  for (const std::string& n : c.ListePoints.Noms()) {
    std::string octets = plateforme::Utf8_Vers_Cp1252(n);
    coupes_.try_emplace(octets.substr(0, 8), n);
  }
}

// Only per-file state is reset here; `coupes_` and `homonymes_` last the whole run, so a name
// clash is reported once per run. The working folder changes even when the open then fails.
bool Import_Fichiers::Ouvre(const std::filesystem::path& chemin) {
  fichier_ = chemin;
  nom_fichier_ = plateforme::Nom_Complet({}, chemin.string());
  compte_.clear();
  ignorees_.clear();
  ajouts_ = mesures_ = lectures_ = 0;
  precision_nulle_ = {false, false, false};
  LigneCourante.clear();
  NumeroLigne = 0;
  c_.Repertoire = plateforme::Partie_Dossier(nom_fichier_);
  if (!lecteur_.Ouvre(chemin)) {
    ui_.Boite_Message("Impossible d'ouvrir le fichier " + nom_fichier_);
    return false;
  }
  return true;
}

// `NumeroLigne` counts the lines read, so a line too long to read is numbered `NumeroLigne + 1`.
bool Import_Fichiers::Ligne_Suivante() {
  if (lecteur_.Lit_Ligne(LigneCourante)) {
    ++NumeroLigne;
    return true;
  }
  if (lecteur_.Trop_Longue())
    Signale_Texte("Ligne " + std::to_string(NumeroLigne + 1) + " : plus de 16 Mio sans fin de ligne, la suite du fichier n'est pas lue");
  else if (lecteur_.Erreur())
    Signale_Texte("Erreur de lecture du fichier après la ligne " + std::to_string(NumeroLigne));
  // Cleared so that a later `Signale` does not quote a stale line.
  LigneCourante.clear();
  return false;
}

// The dialog edits a copy of the presets; the precisions it sets go into `c_.Precisions`, which
// `RangeMesure` uses for new measurements.
bool Import_Fichiers::Dialogue(const Saisie_Import& preset) {
  Saisie_Import s = preset;
  return ui_.Dialogue_Import(s, c_.Precisions);
}

void Import_Fichiers::Fin_Fichier(bool lu) {
  lecteur_.Ferme();
  if (c_.NoeudStation) c_.ListeMesures.Deplie(*c_.NoeudStation, true);
  if (lu) c_.ImprimeEnregistre = false;
  for (const Ignorees& i : ignorees_) {
    std::string motif = i.motif;
    if (!motif.empty() && motif[0] >= 'a' && motif[0] <= 'z') motif[0] = static_cast<char>(motif[0] - 'a' + 'A');
    compte_.push_back(motif + " : " + std::to_string(i.nombre) + " (ligne " + std::to_string(i.premiere) +
                      (i.nombre > 1 ? " et suivantes)" : ")"));
  }
  // `NumeroLigne > 0` keeps an empty file from raising this warning.
  if (lu && Signale_Si_Vide && ajouts_ == 0 && NumeroLigne > 0)
    compte_.push_back("Aucune mesure lue dans ce fichier : est-il bien du format choisi ?");
  // Stations and targets without a single angle or distance: the file holds something
  // else (coordinates, codes) or was written in a form the reader does not know.
  if (lu && ajouts_ > 0 && lectures_ == 0)
    compte_.push_back(std::string("Aucun angle ni aucune distance lus dans ce fichier") +
                      (mesures_ == 0   ? ""
                       : mesures_ == 1 ? " : sa mesure est sans lecture"
                                       : " : ses " + std::to_string(mesures_) + " mesures sont sans lecture"));
  if (!compte_.empty()) ui_.Compte_Rendu("Import du fichier " + nom_fichier_ + " :", compte_);
  compte_.clear();
}

// Example: premiere 5 and longueur 3 on "AB  12345" give "123". `substr` stops at the end of the
// line, so a short line yields what exists.
std::string Import_Fichiers::Colonnes(int premiere, int longueur) const {
  size_t debut = static_cast<size_t>(premiere - 1);
  if (premiere < 1 || longueur <= 0 || debut >= LigneCourante.size()) return {};
  return std::string(plateforme::Sans_Blancs(std::string_view(LigneCourante).substr(debut, static_cast<size_t>(longueur))));
}

bool Import_Fichiers::Convertit(std::string_view texte, double& valeur) {
  double v;
  if (plateforme::Lit_Reel(texte, v)) {
    valeur = v;
    return true;
  }
  // At most 40 bytes of the text are quoted.
  Signale("« " + plateforme::Cp1252_Vers_Utf8(texte.substr(0, 40)) + " » n'est pas un nombre");
  return false;
}

bool Import_Fichiers::LitReel(int premiere, int longueur, double& valeur) {
  std::string t = Colonnes(premiere, longueur);
  // An empty field is not reported, so an optional field that is absent stays silent.
  if (t.empty()) return false;
  return Convertit(t, valeur);
}

bool Import_Fichiers::LitEntier(int premiere, int longueur, int32_t& valeur) {
  std::string t = Colonnes(premiere, longueur);
  if (t.empty()) return false;
  int32_t v;
  if (plateforme::Lit_Entier(t, v)) {
    valeur = v;
    return true;
  }
  Signale("« " + plateforme::Cp1252_Vers_Utf8(t) + " » n'est pas un entier");
  return false;
}

bool Import_Fichiers::Plausible(Genre_Valeur genre, double valeur, const std::string& quoi) {
  const std::string refus = Refus(genre, valeur);
  if (refus.empty()) return true;
  Signale((quoi.empty() ? std::string() : quoi + " : ") + refus + " ; valeur laissée de côté");
  return false;
}

void Import_Fichiers::Signale(const std::string& explication) {
  std::string t = "Erreur de lecture ligne " + std::to_string(NumeroLigne) + " : " + Montrable(LigneCourante);
  if (!explication.empty()) t += " (" + explication + ")";
  compte_.push_back(std::move(t));
}

void Import_Fichiers::Signale_Texte(const std::string& texte) { compte_.push_back(texte); }

// Counts are kept by exact `motif`, and each count keeps the line of its first occurrence.
void Import_Fichiers::Ignore(const std::string& motif) {
  for (Ignorees& i : ignorees_)
    if (i.motif == motif) {
      ++i.nombre;
      return;
    }
  ignorees_.push_back({motif, 1, NumeroLigne});
}

void Import_Fichiers::Nom_Lu(const std::string& nom) {
  const std::string complet = plateforme::Cp1252_Vers_Utf8(nom);
  // Two names that differ after their 8th character are not averaged together, but the
  // records and the export hold them under the same name: the person is told.
  auto [place, nouveau] = coupes_.try_emplace(nom.substr(0, 8), complet);
  // `homonymes_` holds (first name, new name) pairs, so each clashing pair is reported once.
  if (!nouveau && place->second != complet && homonymes_.insert({place->second, complet}).second)
    Signale_Texte("Les points " + place->second + " et " + complet +
                  " ont les mêmes 8 premiers caractères : ils sont exportés sous le même nom " +
                  plateforme::Cp1252_Vers_Utf8(nom.substr(0, 8)));
}

void Import_Fichiers::Point(const std::string& nom) {
  Nom_Lu(nom);
  c_.ListePoints.Ajoute(plateforme::Cp1252_Vers_Utf8(nom));
}

// The check looks at every child of the current station, including measurements from before this
// run. Only the first new measurement with a horizontal reading gets `Reference`.
void Import_Fichiers::Ferme_Station() {
  if (nouvelles_.empty()) return;
  const Noeud* station = c_.NoeudStation;
  bool ouvre = false;
  if (station)
    for (const auto& n : station->Enfants)
      if (n->Mesure->Hz.Reference && n->Mesure->Hz.Une_Lecture()) ouvre = true;
  if (!ouvre)
    for (TMesure* m : nouvelles_)
      if (m->Hz.Une_Lecture()) {
        m->Hz.Reference = 1;
        break;
      }
  nouvelles_.clear();
}

void Import_Fichiers::Station(const std::string& nom) {
  // A nameless station is reported but still opened.
  if (nom.empty()) Signale("station sans nom");
  Ferme_Station();
  Point(nom);
  c_.NoeudStation = &c_.ListeMesures.Ajoute_Station(plateforme::Cp1252_Vers_Utf8(nom));
  // Pairing of faces restarts from this station, so targets of earlier stations are no longer
  // candidates.
  debut_recherche_ = c_.NoeudStation;
  ++ajouts_;
}

bool Import_Fichiers::RangeMesure(const Observation_Face& o) {
  if (!c_.NoeudStation) {
    Signale("observation avant toute station");
    return false;
  }
  if (!Flottant(o.HApp) || !Flottant(o.HVise) || !Flottant(o.Prisme) || !plateforme::Hauteur_Plausible(o.HApp) ||
      !plateforme::Hauteur_Plausible(o.HVise)) {
    Signale("hauteur ou constante de prisme hors limites");
    return false;
  }
  // The readers check each value where they read it; what they computed from it (a
  // distance less its prism constant) is checked here.
  Lecture_Import hz = o.Hz, v = o.V, distance = o.Distance;
  if (hz.Lu && !Plausible(Genre_Valeur::Angle, hz.Valeur, "direction")) hz.Lu = false;
  if (v.Lu && !Plausible(Genre_Valeur::Angle, v.Valeur, "angle zénithal")) v.Lu = false;
  if (distance.Lu && !Plausible(Genre_Valeur::Distance, distance.Valeur, "distance")) distance.Lu = false;
  // A measurement goes under a node of its own station: an observation that names another
  // station than the current one opens a station of that name.
  const std::string station = plateforme::Cp1252_Vers_Utf8(o.Station);
  if (station.empty() && !c_.Est_Station_Courante(station)) {
    Signale("observation sans nom de station");
    return false;
  }
  // When the names differ, `Station` first closes the previous station through `Ferme_Station`.
  if (!c_.Est_Station_Courante(station)) {
    Signale("observation de la station " + station + " après la station " + c_.NoeudStation->Texte +
            " : elle est rangée sous une station " + station);
    Station(o.Station);
  }
  if (o.Vise.empty()) Signale("point visé sans nom");
  const int slot = o.Cote;
  const std::string court = o.Vise.substr(0, 8);
  const std::string complet = plateforme::Cp1252_Vers_Utf8(o.Vise);
  // The candidates: the measurements of the station where the search starts (and of any
  // later one), in tree order.
  TMesure* m = nullptr;
  // Example: a CG face of "P1" makes a measurement with slot 0 filled, and the CD face finds it
  // because slot 1 is free in all three blocks. A second CG of "P1" finds slot 0 taken and makes a
  // new measurement.
  const Noeud* debut = debut_recherche_ ? debut_recherche_ : c_.NoeudStation;
  const auto& stations = c_.ListeMesures.Stations();
  for (size_t s = c_.ListeMesures.Rang_Station(*debut); s < stations.size() && !m; ++s)
    for (const auto& n : stations[s]->Enfants) {
      TMesure& candidat = *n->Mesure;
      if (candidat.InfoVisee.NomVise.Texte() != court || candidat.Hz.Present(slot) || candidat.V.Present(slot) ||
          candidat.Distances.Present(slot))
        continue;
      if (n->Texte == complet) {
        m = &candidat;
        break;
      }
    }
  // The heights are compared as floats, since the record holds a float.
  if (m && static_cast<float>(o.HVise) != m->InfoVisee.HVise) {
    // The record holds one target height, that of the first face.
    const char* faces[2] = {"CG", "CD"};
    Signale_Texte("Ligne " + std::to_string(NumeroLigne) + " : la hauteur visée de " + complet + " en " +
                  faces[slot] + " (" + plateforme::Format_Fixe(o.HVise, 0, 3) + " m) n'est pas celle de sa face " +
                  faces[1 - slot] + " (" + plateforme::Format_Fixe(m->InfoVisee.HVise, 0, 3) +
                  " m) ; la mesure garde la première, et sa moyenne zénithale mêle les deux hauteurs");
  }
  // The station name, instrument height, date, reference and prism constant come from the face
  // that creates the measurement; a paired face only fills its slot.
  if (!m) {
    auto nouvelle = std::make_unique<TMesure>();
    TMesure& r = *nouvelle;
    r.InfoStation.NomStation.Affecte(o.Station);
    r.InfoStation.HApp = static_cast<float>(o.HApp);
    r.InfoStation.DateObs = o.Date;
    r.InfoVisee.NomVise.Affecte(o.Vise);
    r.InfoVisee.HVise = static_cast<float>(o.HVise);
    r.Hz.Reference = o.Reference ? 1 : 0;
    const Precisions_Import& p = c_.Precisions;
    // The ×1000 brings the dialog precisions to the record's milligon and millimetres.
    r.Hz.PrecInstr = static_cast<float>(p.PrecHzInstr * 1000);
    r.Hz.PrecPoint = static_cast<float>(p.PrecHzPoint);
    r.V.PrecInstr = static_cast<float>(p.PrecVInstr * 1000);
    r.V.PrecPoint = static_cast<float>(p.PrecVPoint);
    r.Distances.PrecCste = static_cast<float>(p.PrecDistCste * 1000);
    r.Distances.PrecPpm = static_cast<float>(p.PrecDistPpm);
    r.Distances.ConstPrisme = static_cast<float>(o.Prisme);
    m = c_.ListeMesures.Ajoute_Mesure(*c_.NoeudStation, complet, std::move(nouvelle)).Mesure.get();
    nouvelles_.push_back(m);
    ++mesures_;
  }
  // The slot is written even for an unread reading, with its `Lu` flag set to false.
  m->Hz.Lect[slot] = Etendu::De(hz.Valeur);
  m->Hz.Lu[slot] = hz.Lu;
  m->V.Lect[slot] = Etendu::De(v.Valeur);
  m->V.Lu[slot] = v.Lu;
  m->Distances.Lect[slot] = Etendu::De(distance.Valeur);
  m->Distances.Lu[slot] = distance.Lu;
  // `Fin_Fichier` uses this count to spot a file that gave targets but no readings.
  lectures_ += (hz.Lu ? 1 : 0) + (v.Lu ? 1 : 0) + (distance.Lu ? 1 : 0);
  // A reading stored with an instrument precision of 0 would weigh without limit in the
  // adjustment: the person is told once per file and kind.
  const char* sans_precision[3] = {"des directions", "des angles zénithaux", "des distances"};
  // `precision_nulle_` is reset by `Ouvre`, so each kind is reported at most once per file.
  const bool nulle[3] = {hz.Lu && m->Hz.PrecInstr == 0, v.Lu && m->V.PrecInstr == 0,
                         distance.Lu && m->Distances.PrecCste == 0};
  for (int k = 0; k < 3; ++k)
    if (nulle[k] && !precision_nulle_[k]) {
      precision_nulle_[k] = true;
      Signale_Texte(std::string("Précision instrumentale ") + sans_precision[k] +
                    " nulle : elle n'est ni lue dans le fichier ni saisie");
    }
  c_.MesureImport = m;
  ++ajouts_;
  // Instruments record slope distances. The result boxes stay those of the measurement
  // the form shows.
  Etiquettes_Resultat ailleurs;
  CalculHorizontal(*m, c_.Tol, ailleurs);
  CalculVertical(*m, c_.Tol, ailleurs);
  CalculDistance(*m, c_.Tol, ailleurs, 0);
  return true;
}

void Importe(Carnet& c, Interface_Carnex& ui, const std::vector<std::filesystem::path>& fichiers,
             const Lecteur_Fichier& lecteur) {
  Import_Fichiers run(c, ui);
  for (const auto& f : fichiers) {
    // `Arret` is checked before each file; a file that fails to open skips both its reader and
    // `Fin_Fichier`.
    if (run.Arret) break;
    if (!run.Ouvre(f)) continue;
    bool lu = lecteur(run);
    run.Fin_Fichier(lu);
  }
  // This closes the last station, for which no further station record calls `Ferme_Station`.
  run.Ferme_Station();
}
