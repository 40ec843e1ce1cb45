// What the window tests share: a scratch folder with the settings store cleared, the
// example project copied into it, screenshots, and a scenario that plays the person in
// front of every modal window as it opens.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Chantier.h"
#include "FenetreInitiale.h"
#include "Globales.h"
#include "Listing.h"
#include "Registre.h"
#include "Verdict.h"

namespace fs = std::filesystem;

// The modal windows that open while a test runs, answered in order. A window that no step
// expects is noted and closed, so that the test fails instead of waiting for a person.
class Scenario {
 public:
  Scenario() {
    minuterie_.setInterval(15);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] { Regarde(); });
    minuterie_.start();
  }
  ~Scenario() { minuterie_.stop(); }

  // The next modal window must be a `W`; `action` answers it. It runs from the event loop
  // of that window, so it may open further windows of its own.
  template <class W>
  Scenario& Quand(std::function<void(W*)> action, const char* description = "") {
    etapes_.push_back({[action](QWidget* w) {
                         auto* f = qobject_cast<W*>(w);
                         if (!f) return false;
                         action(f);
                         return true;
                       },
                       description, W::staticMetaObject.className()});
    return *this;
  }
  // A message box whose text (and icon) is kept, answered by its default button.
  Scenario& Message(QString* texte = nullptr, QMessageBox::Icon* icone = nullptr) {
    return Quand<QMessageBox>([texte, icone](QMessageBox* b) {
      if (texte) *texte = b->text();
      if (icone) *icone = b->icon();
      b->done(QMessageBox::Ok);
    }, "message");
  }

  // The message window that ends an adjusting run (the verdict of its series), its text
  // kept, closed by a click on its OK button as a person closes it.
  Scenario& Fenetre_De_Messages(QString* texte = nullptr) {
    return Quand<TFMemo>([texte](TFMemo* m) {
      if (texte) *texte = m->Memo->toPlainText();
      QTest::mouseClick(m->BitBtn1, Qt::LeftButton);
    }, "fenêtre de messages");
  }

  bool Fini() const { return etapes_.empty(); }
  const QStringList& Imprevues() const { return imprevues_; }
  // What is left and what came unasked, for a failure message.
  std::string Etat() const {
    QStringList restant;
    for (const Etape& e : etapes_) restant << QString("%1 (%2)").arg(e.genre, e.description);
    return ("restant: " + restant.join(", ") + " ; imprévues: " + imprevues_.join(" | ")).toStdString();
  }

 private:
  struct Etape {
    std::function<bool(QWidget*)> action;
    QString description;
    QString genre;
  };

  void Regarde() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || occupe_) return;
    // A window that a step is answering now belongs to that step.
    for (const QPointer<QWidget>& p : en_action_)
      if (p == w) return;
    if (!etapes_.empty()) {
      Etape e = etapes_.front();
      etapes_.pop_front();
      occupe_ = true;
      QPointer<QWidget> cible(w);
      QTimer::singleShot(0, [this, e, cible] {
        occupe_ = false;
        if (!cible || !cible->isVisible()) {
          etapes_.push_front(e);  // gone meanwhile: the step waits for the next window
          return;
        }
        en_action_.push_back(cible);
        const bool attendue = e.action(cible);
        en_action_.pop_back();
        if (!attendue && cible) Imprevue(cible, "au lieu de " + e.genre);
      });
      return;
    }
    Imprevue(w, "sans étape");
  }
  void Imprevue(QWidget* w, const QString& pourquoi) {
    QString texte = w->metaObject()->className();
    if (auto* b = qobject_cast<QMessageBox*>(w)) texte += ": " + b->text();
    for (auto* memo : w->findChildren<QPlainTextEdit*>()) texte += ": " + memo->toPlainText();
    imprevues_ << texte + " (" + pourquoi + ")";
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  }

  QTimer minuterie_;
  std::deque<Etape> etapes_;
  std::vector<QPointer<QWidget>> en_action_;
  QStringList imprevues_;
  bool occupe_ = false;
};

struct Fenetre_Test : ::testing::Test {
  QTemporaryDir dossier;
  Donnees d;

  void SetUp() override {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tessor", "Quilom").clear();
    d.DossierCourant = dossier.path().toStdString();
    Initialise_Globales(d, [](const char*) -> const char* { return nullptr; });
  }
  fs::path Chemin(const std::string& nom) const { return fs::path(dossier.path().toStdString()) / nom; }
  void Ecrit(const std::string& nom, const std::string& contenu) const {
    fs::path p = Chemin(nom);
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contenu;
  }
  std::string Lit(const std::string& nom) const {
    std::ifstream f(Chemin(nom), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // A project "essai.qlx" of two tied points and the distance between them, its names typed
  // in the window.
  void Projet_Minimal(TFInitial& f) {
    Ecrit("pts.cor", "1 A 1000 2000 100 0.01 0.01\r\n1 B 1100 2000 100 0.01 0.01\r\n");
    Ecrit("mes.obs", "1 A B 100.0 0.001 0 0 0\r\n");
    d.NomChantier = "essai.qlx";
    f.LEPoint->setText("pts.cor");
    f.LEMes->setText("mes.obs");
    f.LELis->setText("res");
  }
  // The example project of the suite, copied beside the test's files.
  void Copie_Exemple(const std::string& sous_dossier = "") const {
    for (const char* nom : {"reseau.cor", "reseau.obs", "reseau.qlx"}) {
      fs::create_directories(Chemin(sous_dossier));
      fs::copy_file(fs::path(QUILOM_EXEMPLE) / nom, Chemin(sous_dossier) / nom, fs::copy_options::overwrite_existing);
    }
  }
  // ... and recorded as the last project: the main window opens on it.
  void Exemple_Dernier_Chantier() const {
    Copie_Exemple();
    plateforme::Ecrit_Registre("Fichier", Chemin("reseau.qlx").string());
  }
  static void Capture(QWidget& w, const char* nom) {
    // Laid out and painted as on the screen.
    QApplication::processEvents();
    QDir().mkpath(QUILOM_CAPTURES);
    w.grab().save(QString(QUILOM_CAPTURES) + "/" + nom + ".png");
  }
};

// The text that the message window at the end of a run must hold when the run has nothing
// else to report: the verdict of its last series, one line each.
inline QString Texte_Verdict(const Donnees& d) {
  QStringList l;
  for (const std::string& ligne : Lignes_Verdict(d.Verdict)) l << QString::fromStdString(ligne);
  return l.join('\n');
}

// The scenario went through all its steps and met no window it did not expect.
inline ::testing::AssertionResult Joue(const Scenario& s) {
  if (s.Fini() && s.Imprevues().isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << s.Etat();
}

// Chooses `nom` in a file dialog and confirms.
void Choisit(QFileDialog* dialogue, const QString& nom);
