/*
 * Turns the entry form's texts into the current measurement and moves measurements between the
 * form and the tree. Each edit change goes through Champ_Edite to Applique_Champ, which parses the
 * text into MesureCourante, marks the field Invalide when it does not convert, and recomputes the
 * result labels. ValideMesure, or ValideStation when a station node is selected, refuses bad
 * names, unconverted texts, out-of-range values and missing precisions or heights before it writes
 * into the tree. ListeMesuresClick brings a node back into the form. Carnet::Oublie clears
 * NoeudStation, NoeudSelection and MesureImport when the node they point to is deleted.
 */
#include "Saisie.h"

#include <cmath>

#include "Blancs.h"
#include "Formate.h"
#include "Nombres.h"
#include "Valeurs.h"

namespace {

using plateforme::Que_Des_Blancs;

// A 32-bit value from a text; false when it does not convert or leaves the float range.
bool Lit_Flottant(const std::string& t, float& v) {
  // The text is read as a double and then narrowed. 1e39 becomes infinity as a float and is
  // refused, while 1e-50 becomes 0 and is accepted.
  double d;
  if (!plateforme::Lit_Reel(t, d)) return false;
  float f = static_cast<float>(d);
  if (!std::isfinite(f)) return false;
  v = f;
  return true;
}

// A blank text clears the flag but leaves lect untouched, so the old value stays in the bytes
// while counting as absent. A text that converts sets the value through Etendu::De and the flag to
// 1.
void Lecture(Etendu& lect, uint8_t& lu, const std::string& texte, bool& invalide) {
  invalide = false;
  if (Que_Des_Blancs(texte)) {
    lu = 0;
    return;
  }
  double v;
  if (plateforme::Lit_Reel(texte, v)) {
    lect = Etendu::De(v);
    lu = 1;
  } else {
    // A reading that does not convert is absent until it is mended: the edit shows it as
    // invalid, and the validation refuses it.
    lu = 0;
    invalide = true;
  }
}

// Precisions: empty is 0 (what the form shows for 0); a text that does not convert
// keeps the previous value and marks the edit.
void Precision(float& cible, const std::string& texte, bool& invalide) {
  std::string t = CorrigeSaisie(texte);
  invalide = false;
  if (t.empty()) {
    cible = 0;
    return;
  }
  float v;
  if (Lit_Flottant(t, v))
    cible = v;
  else
    invalide = true;
}

// Unlike Precision, a blank text keeps the previous height. This is why ValideMesure decides
// whether heights were entered from the texts, not from the values.
void Hauteur(float& cible, const std::string& texte, bool& invalide) {
  std::string t = CorrigeSaisie(texte);
  invalide = false;
  if (t.empty()) return;
  float v;
  if (Lit_Flottant(t, v))
    cible = v;
  else
    invalide = true;
}

// What the change handler of an edit does with its text.
void Applique_Champ(Carnet& c, Champ champ) {
  TMesure& m = c.MesureCourante;
  Formulaire& f = c.Form;
  // The enum value indexes Textes, Invalide and Edite in parallel.
  const int i = static_cast<int>(champ);
  const std::string& texte = f.Textes[i];
  bool& invalide = f.Invalide[i];
  switch (champ) {
    case Champ::HorCG:
    case Champ::HorCD: {
      int face = champ == Champ::HorCG ? CG : CD;
      Lecture(m.Hz.Lect[face], m.Hz.Lu[face], CorrigeSaisie(texte), invalide);
      // Results are recomputed after each change, so the labels follow every keystroke.
      CalculHorizontal(m, c.Tol, f.Resultats);
      break;
    }
    case Champ::VertCG:
    case Champ::VertCD: {
      int face = champ == Champ::VertCG ? CG : CD;
      Lecture(m.V.Lect[face], m.V.Lu[face], texte, invalide);
      CalculVertical(m, c.Tol, f.Resultats);
      break;
    }
    case Champ::DMesure1:
    case Champ::DMesure2:
    case Champ::DMesure3: {
      // Gives 0, 1 and 2 only because DMesure1 to DMesure3 are consecutive in Champ.
      int k = i - static_cast<int>(Champ::DMesure1);
      Lecture(m.Distances.Lect[k], m.Distances.Lu[k], texte, invalide);
      CalculDistance(m, c.Tol, f.Resultats, f.DType);
      break;
    }
    // A blank text means 0, as for the precisions. A text that does not convert keeps the old
    // constant and marks the edit.
    case Champ::CstePrisme: {
      invalide = false;
      float v;
      if (Que_Des_Blancs(texte))
        m.Distances.ConstPrisme = 0;
      else if (Lit_Flottant(texte, v))
        m.Distances.ConstPrisme = v;
      else
        invalide = true;
      CalculDistance(m, c.Tol, f.Resultats, f.DType);
      break;
    }
    case Champ::HPrec1: Precision(m.Hz.PrecInstr, texte, invalide); break;
    case Champ::Hprec2: Precision(m.Hz.PrecPoint, texte, invalide); break;
    case Champ::VPrec1: Precision(m.V.PrecInstr, texte, invalide); break;
    case Champ::VPrec2: Precision(m.V.PrecPoint, texte, invalide); break;
    case Champ::DPrec1: Precision(m.Distances.PrecCste, texte, invalide); break;
    case Champ::DPrec2: Precision(m.Distances.PrecPpm, texte, invalide); break;
    case Champ::ha: Hauteur(m.InfoStation.HApp, texte, invalide); break;
    case Champ::hv: Hauteur(m.InfoVisee.HVise, texte, invalide); break;
    // Nombre is the count of fields, not a field, and it has nothing to apply.
    case Champ::Nombre: break;
  }
}

// Shows a text set by the program. It is marked neither edited nor invalid, so CorrClavier skips
// it and validation does not refuse it.
void Montre(Carnet& c, Champ champ, std::string texte) {
  int i = static_cast<int>(champ);
  c.Form.Textes[i] = std::move(texte);
  c.Form.Edite[i] = false;
  c.Form.Invalide[i] = false;
}

}  // namespace

// After Sans_Blancs, each '/' becomes '.', so "12/5" reads as 12.5.
std::string CorrigeSaisie(std::string_view texte) {
  std::string t(plateforme::Sans_Blancs(texte));
  for (char& ch : t)
    if (ch == '/') ch = '.';
  return t;
}

// Any byte at or below space, DEL, a comma, a double quote or an asterisk refuses the name. Bytes
// above 0x7F pass, so UTF-8 accented names are accepted.
std::string Nom_Refuse(std::string_view nom) {
  if (Que_Des_Blancs(nom)) return "Entrer une station et un point visé";
  for (unsigned char ch : nom)
    if (ch <= ' ' || ch == 0x7F || ch == ',' || ch == '"' || ch == '*')
      return "Le nom de point « " + std::string(nom) +
             " » ne peut contenir ni blanc, ni virgule, ni guillemet, ni astérisque";
  return {};
}

bool Nom_Utilisable(std::string_view nom) { return Nom_Refuse(nom).empty(); }

// Gives the label used in refusal messages, and an empty string for Nombre.
const char* Nom_Champ(Champ c) {
  switch (c) {
    case Champ::ha: return "H app";
    case Champ::hv: return "H visé";
    case Champ::HorCG: return "Horizontal C G";
    case Champ::HorCD: return "Horizontal C D";
    case Champ::HPrec1: return "Précision horizontale Instr. (mgr)";
    case Champ::Hprec2: return "Précision horizontale Point (mm)";
    case Champ::VertCG: return "Vertical C G";
    case Champ::VertCD: return "Vertical C D";
    case Champ::VPrec1: return "Précision verticale Instr. (mgr)";
    case Champ::VPrec2: return "Précision verticale Point (mm)";
    case Champ::DMesure1: return "Distance Mes 1";
    case Champ::DMesure2: return "Distance 2";
    case Champ::DMesure3: return "Distance 3";
    case Champ::CstePrisme: return "Cte prisme";
    case Champ::DPrec1: return "Précision distance Cste (mm)";
    case Champ::DPrec2: return "Précision distance Prop (ppm)";
    case Champ::Nombre: break;
  }
  return "";
}

// The form's day and the measurement's date start out equal, with the distance type index set to
// 0.
void Demarre_Saisie(Carnet& c, double aujourdhui) {
  c.Form.DType = 0;
  c.Form.DateMesure = aujourdhui;
  c.MesureCourante.InfoStation.DateObs = aujourdhui;
}

void Champ_Edite(Carnet& c, Champ champ, std::string texte) {
  int i = static_cast<int>(champ);
  c.Form.Textes[i] = std::move(texte);
  c.Form.Edite[i] = true;
  Applique_Champ(c, champ);
}

// Only fields the user typed into are corrected, and the field is applied again only when the
// correction changed its text.
void CorrClavier(Carnet& c, Champ champ) {
  int i = static_cast<int>(champ);
  if (!c.Form.Edite[i]) return;
  std::string corrige = CorrigeSaisie(c.Form.Textes[i]);
  if (corrige == c.Form.Textes[i]) return;
  c.Form.Textes[i] = corrige;
  Applique_Champ(c, champ);
}

void ReferenceClick(Carnet& c, bool coche) {
  c.Form.Reference = coche;
  c.MesureCourante.Hz.Reference = coche ? 1 : 0;
}

// Only the form index and the result labels change here; the measurement's TypeDist is left as it
// is.
void DTypeClick(Carnet& c, int32_t index) {
  c.Form.DType = index;
  CalculDistance(c.MesureCourante, c.Tol, c.Form.Resultats, index);
}

// Replaces the day but keeps the fraction already in DateObs. For example, 45000.25 with day 45010
// gives 45010.25, and -3.5 (fraction 0.5) with day -5 gives -5.5.
void DateMesureChange(Carnet& c, double jour) {
  c.Form.DateMesure = jour;
  double& d = c.MesureCourante.InfoStation.DateObs;
  double heure = std::fabs(d - std::trunc(d));
  d = jour >= 0 ? jour + heure : jour - heure;
}

void AfficheMesure(Carnet& c, const TMesure& m) {
  Formulaire& f = c.Form;
  // The form shows only the whole day; the fraction stays in the measurement.
  f.DateMesure = std::trunc(m.InfoStation.DateObs);
  Montre(c, Champ::ha, Texte_4(m.InfoStation.HApp));
  Montre(c, Champ::hv, Texte_4(m.InfoVisee.HVise));
  auto lecture = [](const Etendu& e, uint8_t lu) { return lu ? Texte_4(e.Valeur()) : std::string(); };
  // A precision of exactly 0 is shown empty, which is what Precision reads back as 0.
  auto precision = [](float p) { return p != 0 ? Texte_1(p) : std::string(); };
  Montre(c, Champ::HorCG, lecture(m.Hz.Lect[CG], m.Hz.Lu[CG]));
  Montre(c, Champ::HorCD, lecture(m.Hz.Lect[CD], m.Hz.Lu[CD]));
  Montre(c, Champ::HPrec1, precision(m.Hz.PrecInstr));
  Montre(c, Champ::Hprec2, precision(m.Hz.PrecPoint));
  f.Reference = m.Hz.Reference != 0;
  Montre(c, Champ::VertCG, lecture(m.V.Lect[CG], m.V.Lu[CG]));
  Montre(c, Champ::VertCD, lecture(m.V.Lect[CD], m.V.Lu[CD]));
  Montre(c, Champ::VPrec1, precision(m.V.PrecInstr));
  Montre(c, Champ::VPrec2, precision(m.V.PrecPoint));
  const TLectureDist& d = m.Distances;
  Montre(c, Champ::DMesure1, lecture(d.Lect[0], d.Lu[0]));
  Montre(c, Champ::DMesure2, lecture(d.Lect[1], d.Lu[1]));
  Montre(c, Champ::DMesure3, lecture(d.Lect[2], d.Lu[2]));
  // The measurement's own distance type, precisions and prism constant are shown even
  // without a distance, so that what the form shows is what the record holds.
  if (d.TypeDist == 0 || d.TypeDist == 1)
    f.DType = d.TypeDist;
  else if (d.Une_Lecture())
    f.DType = -1;
  Montre(c, Champ::DPrec1, Texte_1(d.PrecCste));
  Montre(c, Champ::DPrec2, Texte_1(d.PrecPpm));
  Montre(c, Champ::CstePrisme, Texte_1(d.ConstPrisme));
  // The result labels, computed on a copy: showing a measurement changes nothing in it.
  TMesure copie;
  CopieMesure(copie, m);
  CalculHorizontal(copie, c.Tol, f.Resultats);
  CalculVertical(copie, c.Tol, f.Resultats);
  CalculDistance(copie, c.Tol, f.Resultats, d.TypeDist);
  // A block without a reading shows no mean, whatever the computation put there.
  if (!m.Hz.Une_Lecture()) f.Resultats.HorMoyenne.Texte.clear();
  if (!m.V.Une_Lecture()) f.Resultats.VertMoyenne.Texte.clear();
  if (!d.Une_Lecture()) f.Resultats.DMoyenne.Texte.clear();
}

// Clears after a validation what belongs to one sight only. The station, its height and the
// precisions stay for the next sight from the same set-up.
void EffaceTout(Carnet& c) {
  Formulaire& f = c.Form;
  TMesure& m = c.MesureCourante;
  f.Vise.clear();
  for (Champ ch : {Champ::hv, Champ::HorCG, Champ::HorCD, Champ::VertCG, Champ::VertCD, Champ::DMesure1,
                   Champ::DMesure2, Champ::DMesure3, Champ::CstePrisme})
    Montre(c, ch, {});
  m.Hz.Lu = {0, 0};
  m.V.Lu = {0, 0};
  m.Distances.Lu = {0, 0, 0};
  m.Distances.Moy = Etendu::De(0);
  m.Distances.ConstPrisme = 0;
  f.Reference = false;
  m.Hz.Reference = 0;
  Etiquettes_Resultat& e = f.Resultats;
  for (Etiquette* et : {&e.HorEcart, &e.HorMoyenne, &e.VertZ0, &e.VertMoyenne, &e.DMoyenne, &e.DEcart})
    et->Texte.clear();
  // -1 is the type of a measurement with no distance type chosen yet.
  m.Distances.TypeDist = -1;
}

// Starts MesureCourante afresh and blanks the readings. The heights, precisions and prism constant
// keep their texts and are applied again, so the new measurement takes those values from the form.
void Reprend_Formulaire(Carnet& c) {
  c.MesureCourante = TMesure();
  for (Champ ch : {Champ::HorCG, Champ::HorCD, Champ::VertCG, Champ::VertCD, Champ::DMesure1, Champ::DMesure2,
                   Champ::DMesure3})
    Montre(c, ch, {});
  for (Champ ch : {Champ::ha, Champ::hv, Champ::HPrec1, Champ::Hprec2, Champ::VPrec1, Champ::VPrec2,
                   Champ::CstePrisme, Champ::DPrec1, Champ::DPrec2}) {
    c.Form.Edite[static_cast<int>(ch)] = false;
    Applique_Champ(c, ch);
  }
  // The date comes from the form's day, with no time-of-day fraction.
  c.MesureCourante.InfoStation.DateObs = c.Form.DateMesure;
  c.Form.Reference = false;
  c.MesureCourante.Distances.TypeDist = -1;
  Etiquettes_Resultat& e = c.Form.Resultats;
  for (Etiquette* et : {&e.HorEcart, &e.HorMoyenne, &e.VertZ0, &e.VertMoyenne, &e.DMoyenne, &e.DEcart})
    et->Texte.clear();
}

namespace {

// The first edit among `champs` that holds a number that does not convert.
bool Champ_Invalide(Carnet& c, Interface_Carnex& ui, std::initializer_list<Champ> champs) {
  for (Champ ch : champs)
    if (c.Form.Invalide[static_cast<int>(ch)]) {
      ui.Boite_Message(std::string(Erreur_Saisie_Numerique) + " : " + Nom_Champ(ch));
      return true;
    }
  return false;
}

// The first edit among `champs` whose value no instrument gives (an angle beyond one turn,
// a distance not above 0 or beyond 100 km, a height beyond ±1000 m), refused with its name.
bool Champ_Absurde(Carnet& c, Interface_Carnex& ui, std::initializer_list<Champ> champs) {
  const TMesure& m = c.MesureCourante;
  for (Champ ch : champs) {
    std::string refus;
    switch (ch) {
      case Champ::ha:
        if (!Que_Des_Blancs(c.Form.Texte(ch))) refus = plateforme::Refus_Hauteur(m.InfoStation.HApp);
        break;
      case Champ::hv:
        if (!Que_Des_Blancs(c.Form.Texte(ch))) refus = plateforme::Refus_Hauteur(m.InfoVisee.HVise);
        break;
      case Champ::HorCG:
      case Champ::HorCD: {
        const int face = ch == Champ::HorCG ? CG : CD;
        if (m.Hz.Present(face)) refus = plateforme::Refus_Angle(m.Hz.Lect[face].Valeur());
        break;
      }
      case Champ::VertCG:
      case Champ::VertCD: {
        const int face = ch == Champ::VertCG ? CG : CD;
        if (m.V.Present(face)) refus = plateforme::Refus_Angle(m.V.Lect[face].Valeur());
        break;
      }
      case Champ::DMesure1:
      case Champ::DMesure2:
      case Champ::DMesure3: {
        const int i = static_cast<int>(ch) - static_cast<int>(Champ::DMesure1);
        if (m.Distances.Present(i)) refus = plateforme::Refus_Distance(m.Distances.Lect[i].Valeur());
        break;
      }
      default: break;
    }
    if (!refus.empty()) {
      ui.Boite_Message(std::string("Valeur hors limites dans « ") + Nom_Champ(ch) + " » : " + refus);
      return true;
    }
  }
  return false;
}

// Refuses with the first bad name in list order, so the station is reported before the target
// point.
bool Noms_Refuses(Interface_Carnex& ui, std::initializer_list<const std::string*> noms) {
  for (const std::string* n : noms) {
    std::string refus = Nom_Refuse(*n);
    if (!refus.empty()) {
      ui.Boite_Message(refus);
      return true;
    }
  }
  return false;
}

}  // namespace

bool ValideMesure(Carnet& c, Interface_Carnex& ui) {
  Formulaire& f = c.Form;
  TMesure& m = c.MesureCourante;
  // Checked before the names, so a blank name gets the request to enter one instead of the
  // character rule.
  if (Que_Des_Blancs(f.Station) || Que_Des_Blancs(f.Vise)) {
    ui.Boite_Message("Entrer une station et un point visé");
    return false;
  }
  if (Noms_Refuses(ui, {&f.Station, &f.Vise})) return false;
  // A reading, a height or a precision that does not convert is refused, never dropped.
  if (Champ_Invalide(c, ui, {Champ::ha, Champ::hv, Champ::HorCG, Champ::HorCD, Champ::HPrec1, Champ::Hprec2,
                             Champ::VertCG, Champ::VertCD, Champ::VPrec1, Champ::VPrec2, Champ::DMesure1,
                             Champ::DMesure2, Champ::DMesure3, Champ::CstePrisme, Champ::DPrec1, Champ::DPrec2}))
    return false;
  if (Champ_Absurde(c, ui, {Champ::ha, Champ::hv, Champ::HorCG, Champ::HorCD, Champ::VertCG, Champ::VertCD,
                            Champ::DMesure1, Champ::DMesure2, Champ::DMesure3}))
    return false;
  // Taken from the texts, because a blank height keeps its old value in the measurement.
  const bool hauteurs = !Que_Des_Blancs(f.Texte(Champ::ha)) && !Que_Des_Blancs(f.Texte(Champ::hv));
  // A block read needs its instrument precision, and the zenith angle and the distance
  // need both heights; the tests against 0 are exact.
  const char* refus = nullptr;
  if (m.Hz.Une_Lecture() && m.Hz.PrecInstr == 0)
    refus = "Entrer la précision de la mesure horizontale";
  else if (m.V.Une_Lecture() && m.V.PrecInstr == 0)
    refus = "Entrer la précision de la mesure verticale";
  else if (m.V.Une_Lecture() && !hauteurs)
    refus = "Entrer les hauteurs station et visé";
  else if (m.Distances.Une_Lecture() && m.Distances.PrecCste == 0)
    refus = "Entrer la précision de la mesure de distance";
  else if (m.Distances.Une_Lecture() && !hauteurs)
    refus = "Entrer les hauteurs station et visé";
  if (refus) {
    ui.Boite_Message(refus);
    return false;
  }
  // Set before the tree changes, so the next click on the tree asks nothing.
  c.MesureValidee = true;
  c.ListePoints.Ajoute(f.Station);
  m.InfoStation.NomStation.Affecte_Utf8(f.Station);
  c.ListePoints.Ajoute(f.Vise);
  m.InfoVisee.NomVise.Affecte_Utf8(f.Vise);
  // An edit of a selected measurement node replaces that record; in every other case a new record
  // is appended.
  if (c.EnModification && c.NoeudSelection && !c.NoeudSelection->Est_Station()) {
    Noeud& n = *c.NoeudSelection;
    c.ListeMesures.Change_Texte(n, f.Vise);
    CopieMesure(*n.Mesure, m);
    // A new station name is that of the whole set-up: the node and every record under it.
    Noeud& station = *n.Parent;
    if (station.Texte != f.Station) {
      c.ListeMesures.Change_Texte(station, f.Station);
      // Every child of the station node takes the new name, not only the edited record.
      for (const auto& e : station.Enfants) e->Mesure->InfoStation.NomStation.Affecte_Utf8(f.Station);
    }
    c.EnModification = false;
  } else {
    c.EnModification = false;
    // When the station changes, the previous station's node is collapsed before the new or reused
    // node is expanded.
    if (!c.Est_Station_Courante(f.Station) && c.NoeudStation) c.ListeMesures.Deplie(*c.NoeudStation, false);
    Noeud& station = c.Station_De(f.Station);
    auto nouvelle = std::make_unique<TMesure>();
    CopieMesure(*nouvelle, m);
    c.ListeMesures.Ajoute_Mesure(station, f.Vise, std::move(nouvelle));
    c.ListeMesures.Deplie(station, true, true);
  }
  // The form is cleared for the next sight, and the tree now differs from the file.
  EffaceTout(c);
  c.ImprimeEnregistre = false;
  return true;
}

// Needs NoeudSelection to be a station node, which MesureValideClick ensures before calling.
bool ValideStation(Carnet& c, Interface_Carnex& ui) {
  Formulaire& f = c.Form;
  if (Que_Des_Blancs(f.Station)) {
    ui.Boite_Message("Entrer une station et un point visé");
    return false;
  }
  if (Noms_Refuses(ui, {&f.Station})) return false;
  if (Champ_Invalide(c, ui, {Champ::ha}) || Champ_Absurde(c, ui, {Champ::ha})) return false;
  Noeud& station = *c.NoeudSelection;
  c.ListeMesures.Change_Texte(station, f.Station);
  // Walks the nodes that follow the station until the next station node or the end, renaming each
  // record and giving it the form's instrument height.
  for (Noeud* n = c.ListeMesures.Suivant(station); n && !n->Est_Station(); n = c.ListeMesures.Suivant(*n)) {
    n->Mesure->InfoStation.NomStation.Affecte_Utf8(f.Station);
    n->Mesure->InfoStation.HApp = c.MesureCourante.InfoStation.HApp;
  }
  c.ImprimeEnregistre = false;
  return true;
}

bool MesureValideClick(Carnet& c, Interface_Carnex& ui) {
  if (c.NoeudSelection && c.NoeudSelection->Est_Station()) return ValideStation(c, ui);
  return ValideMesure(c, ui);
}

void ListeMesuresClick(Carnet& c, Interface_Carnex& ui, Noeud* selection) {
  // Asks only when an open edit has not been validated. Declining leaves the selection and the
  // form untouched.
  if (c.EnModification && !c.MesureValidee && !ui.Confirmation("Abandonner la modification ? ")) return;
  c.MesureValidee = true;
  c.NoeudSelection = selection;
  if (!selection) return;
  // A station click clears the form and shows the height of the station's first measurement, if it
  // has one.
  if (selection->Est_Station()) {
    EffaceTout(c);
    c.Form.Station = selection->Texte;
    Noeud* suivant = c.ListeMesures.Suivant(*selection);
    if (suivant && !suivant->Est_Station()) {
      float h = suivant->Mesure->InfoStation.HApp;
      Montre(c, Champ::ha, Texte_4(h));
      c.MesureCourante.InfoStation.HApp = h;
    }
    return;
  }
  c.EnModification = true;
  c.Form.Vise = selection->Texte;
  c.Form.Station = selection->Parent->Texte;
  // The form edits a copy; the node's record changes only when ValideMesure copies the copy back.
  CopieMesure(c.MesureCourante, *selection->Mesure);
  AfficheMesure(c, c.MesureCourante);
}

// A station goes with all its measurements. A measurement's station is removed too once it has no
// measurement left.
void Supprimer1Click(Carnet& c, Interface_Carnex& ui, Noeud* selection) {
  if (!selection) return;
  if (selection->Est_Station()) {
    if (!ui.Avertissement(plateforme::Formate("On efface vraiment toute la station %s ?", {selection->Texte}))) return;
    c.Supprime_Noeud(*selection);
  } else {
    Noeud* station = selection->Parent;
    if (!ui.Confirmation(plateforme::Formate("On efface vraiment la visée de %s sur %s ?", {station->Texte, selection->Texte})))
      return;
    c.Supprime_Noeud(*selection);
    if (station->Enfants.empty()) c.Supprime_Noeud(*station);
  }
  c.ImprimeEnregistre = false;
}

bool Renomme_Point(Carnet& c, Interface_Carnex& ui, const std::string& ancien, const std::string& nouveau) {
  std::string refus = Nom_Refuse(nouveau);
  if (!refus.empty()) {
    ui.Boite_Message(refus);
    return false;
  }
  // Validated before the same-name shortcut, so a bad name is refused even when it does not
  // change.
  if (nouveau == ancien) return true;
  c.ListePoints.Retire(ancien);
  c.ListePoints.Ajoute(nouveau);
  // The records are found through the nodes that show the old name, never by their
  // 8-character names, which other points may share.
  for (const auto& s : c.ListeMesures.Stations()) {
    bool station = s->Texte == ancien;
    for (const auto& m : s->Enfants) {
      if (station) m->Mesure->InfoStation.NomStation.Affecte_Utf8(nouveau);
      if (m->Texte == ancien) {
        m->Mesure->InfoVisee.NomVise.Affecte_Utf8(nouveau);
        c.ListeMesures.Change_Texte(*m, nouveau);
      }
    }
    // The station node is renamed after its children, using the station flag computed from the old
    // text.
    if (station) c.ListeMesures.Change_Texte(*s, nouveau);
  }
  // The form follows, so that the next measurement keeps its station.
  if (c.Form.Station == ancien) c.Form.Station = nouveau;
  // Keeps the form in line with the tree, so the next validation does not bring the old name back.
  if (c.Form.Vise == ancien) c.Form.Vise = nouveau;
  c.ImprimeEnregistre = false;
  return true;
}

// Reuses NoeudStation when Est_Station_Courante accepts the name. Otherwise it appends a new
// station node and makes it current, even if an earlier node has the same name.
Noeud& Carnet::Station_De(const std::string& station) {
  if (!Est_Station_Courante(station)) NoeudStation = &ListeMesures.Ajoute_Station(station);
  return *NoeudStation;
}

// Called for each node being deleted. It clears every Carnet pointer to that node, and deleting
// the selected node also ends its edit.
void Carnet::Oublie(const Noeud& parti) {
  if (NoeudStation == &parti) NoeudStation = nullptr;
  if (NoeudSelection == &parti) {
    NoeudSelection = nullptr;
    EnModification = false;
  }
  if (parti.Mesure && MesureImport == parti.Mesure.get()) MesureImport = nullptr;
}

// Oublie runs for each node that Supprime removes, so no Carnet pointer is left on a deleted node.
void Carnet::Supprime_Noeud(Noeud& n) {
  ListeMesures.Supprime(n, [this](const Noeud& parti) { Oublie(parti); });
}

void Carnet::Vide_Arbre() {
  ListeMesures.Supprime_Tout([this](const Noeud& parti) { Oublie(parti); });
}
