// What the tests of the field book share: an interface that records what the core shows
// and answers its questions, a collator of a fixed French locale, and typing helpers.
#pragma once

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <deque>
#include <string>
#include <vector>

#include "Carnet.h"
#include "Saisie.h"

class Interface_Carnet_Test : public Interface_Carnex {
 public:
  std::vector<std::string> Boites;       // plain boxes, in order
  std::vector<std::string> Questions;    // confirmation and warning boxes
  std::vector<std::pair<std::string, std::vector<std::string>>> Comptes_Rendus;
  std::deque<bool> Reponses;             // answers to the questions (Oui when empty)
  // The import dialog: the texts it is left with, or a close by its close box.
  std::deque<Saisie_Import> Saisies;     // when empty, OK with the texts it was preset with
  std::deque<bool> Fermetures_Import;    // true: closed by its close box
  std::vector<Saisie_Import> Dialogues;  // what each dialog was shown with
  bool Tout_Saisi = false;               // answer with typed values in the three groups

  void Boite_Message(const std::string& t) override { Boites.push_back(t); }
  bool Confirmation(const std::string& t) override { return Repond(t); }
  bool Avertissement(const std::string& t) override { return Repond(t); }
  void Compte_Rendu(const std::string& t, const std::vector<std::string>& l) override {
    Comptes_Rendus.emplace_back(t, l);
  }
  bool Dialogue_Import(Saisie_Import& s, Precisions_Import& p) override {
    Dialogues.push_back(s);
    if (!Fermetures_Import.empty()) {
      bool ferme = Fermetures_Import.front();
      Fermetures_Import.pop_front();
      if (ferme) return false;
    }
    Saisie_Import choix = s;
    if (Tout_Saisi) choix.RGHorz = choix.RGVert = choix.RGDist = 1;
    if (!Saisies.empty()) {
      choix = Saisies.front();
      Saisies.pop_front();
    }
    if (!Lit_Saisie_Import(choix, p)) return false;
    s = choix;
    return true;
  }

 private:
  bool Repond(const std::string& t) {
    Questions.push_back(t);
    if (Reponses.empty()) return true;
    bool r = Reponses.front();
    Reponses.pop_front();
    return r;
  }
};

// The collation of the main window, for a fixed French locale, case-sensitive.
inline Comparaison_Noms Collation_Francaise() {
  auto c = std::make_shared<QCollator>(QLocale(QLocale::French, QLocale::France));
  c->setCaseSensitivity(Qt::CaseSensitive);
  return [c](const std::string& a, const std::string& b) {
    return c->compare(QString::fromUtf8(a.c_str()), QString::fromUtf8(b.c_str()));
  };
}

// Types into the form as a person would: text into each field, then leaves it.
inline void Tape(Carnet& c, Champ champ, const std::string& texte) {
  Champ_Edite(c, champ, texte);
  CorrClavier(c, champ);
}

// A measurement typed and validated: station, target, heights, readings and precisions.
struct Saisie_Essai {
  Saisie_Essai(std::string s, std::string v) : station(std::move(s)), vise(std::move(v)) {}
  std::string station, vise;
  std::string ha = "1.5", hv = "1.3";
  std::string hz_cg, hz_cd, v_cg, v_cd, d1, d2, d3, prisme;
  std::string prec_hz = "2", prec_v = "3", prec_d = "3", ppm = "2", point_hz = "1", point_v = "1";
};

inline bool Valide(Carnet& c, Interface_Carnex& ui, const Saisie_Essai& s) {
  c.Form.Station = s.station;
  c.Form.Vise = s.vise;
  Tape(c, Champ::ha, s.ha);
  Tape(c, Champ::hv, s.hv);
  Tape(c, Champ::HPrec1, s.prec_hz);
  Tape(c, Champ::Hprec2, s.point_hz);
  Tape(c, Champ::VPrec1, s.prec_v);
  Tape(c, Champ::VPrec2, s.point_v);
  Tape(c, Champ::DPrec1, s.prec_d);
  Tape(c, Champ::DPrec2, s.ppm);
  Tape(c, Champ::HorCG, s.hz_cg);
  Tape(c, Champ::HorCD, s.hz_cd);
  Tape(c, Champ::VertCG, s.v_cg);
  Tape(c, Champ::VertCD, s.v_cd);
  Tape(c, Champ::DMesure1, s.d1);
  Tape(c, Champ::DMesure2, s.d2);
  Tape(c, Champ::DMesure3, s.d3);
  Tape(c, Champ::CstePrisme, s.prisme);
  return MesureValideClick(c, ui);
}

// The texts of the tree, one line per node, measurement nodes indented by two blanks.
inline std::string Arbre_Texte(const Carnet& c) {
  std::string r;
  c.ListeMesures.Parcours([&](const Noeud& n) { r += (n.Est_Station() ? "" : "  ") + n.Texte + "\n"; });
  return r;
}
