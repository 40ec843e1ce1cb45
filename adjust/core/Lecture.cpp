#include "Lecture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "Avancement.h"
#include "Equipe.h"
#include "Fichiers.h"
#include "Lecture_Champs.h"
#include "Lecture_Photo.h"
#include "Listing_Residus.h"
#include "MessagesQuil.h"
#include "Nombres.h"
#include "Pagination.h"
#include "Utilitaires.h"

namespace {

namespace fs = std::filesystem;

// The points' names while the coordinate files are read: each new point is found by a hash
// of the names read so far and joins the sorted index (Donnees::IndexNoms) in one merge
// when the index is next needed (a photogrammetric block, the end of the reading), rather
// than by an insertion of its own. The index is then the one that inserting each point in
// turn gives.
class Noms_Lus {
 public:
  explicit Noms_Lus(Donnees& d) : d_(d) {}
  // True when a point of this name (cut to 8) is already in the table.
  bool Connu(std::string_view nom) {
    Rattrape();
    return numeros_.count(Nom_Court(nom)) != 0;
  }
  // Point `numero`, just added to the table.
  void Ajoute(int32_t numero) {
    numeros_.emplace(d_.Points[numero].Nom, numero);
    attente_.push_back(numero);
    vus_ = numero;
  }
  // The index holds every point of the table.
  void Range() {
    Rattrape();
    if (attente_.empty()) return;
    auto avant = [this](int32_t a, int32_t b) { return d_.Points[a].Nom < d_.Points[b].Nom; };
    std::sort(attente_.begin(), attente_.end(), avant);
    std::vector<int32_t>& index = d_.IndexNoms;
    const size_t n = index.size();
    index.insert(index.end(), attente_.begin(), attente_.end());
    std::inplace_merge(index.begin(), index.begin() + static_cast<std::ptrdiff_t>(n), index.end(), avant);
    attente_.clear();
  }

 private:
  // Points that others added meanwhile (a block's stations) are known by their names too.
  void Rattrape() {
    for (; vus_ < d_.NbPoints(); ++vus_) numeros_.emplace(d_.Points[vus_ + 1].Nom, vus_ + 1);
  }
  Donnees& d_;
  std::unordered_map<std::string, int32_t> numeros_;
  std::vector<int32_t> attente_;  // points not yet in the index
  int32_t vus_ = 0;               // points whose names are known
};

// What one reading stage carries from a file to the files it includes.
struct Etat_Lecture {
  Etat_Lecture(Donnees& donnees, Avancement* a) : d(donnees), avancement(a), index(donnees) {}
  Donnees& d;
  Avancement* avancement;
  int32_t lignes = 0;  // lines read in all files
  Pile_Fichiers pile;  // the files being read, against include cycles
  plateforme::Cache_Noms noms;  // folders listed once for the names written in other cases
  int32_t nb_tours = 0;
  // Lines of 3, 4 or 6 fields that begin with a measure code, which the format ignores:
  // how many, and where the first one is.
  int32_t ignorees = 0;
  std::string fichier_ignoree;
  int32_t ligne_ignoree = 0;
  // Widths of the coordinate listing.
  int W1 = 0, D1 = 0, W2 = 0, D2 = 0;
  Noms_Lus index;
};

// A file to read: the name it is opened by, and the name the listing shows (the main
// file's name as typed, an included file's name completed against the shown name of the
// file that includes it).
struct Nom_Lu {
  std::string ouvert;
  std::string montre;
  Nom_Lu Inclus(const std::string& champ) const { return {Nom_Inclus(champ, ouvert), Nom_Inclus(champ, montre)}; }
};

// Where an included file was named: the including file and the line of the include.
struct Origine_Inclusion {
  const std::string* fichier = nullptr;
  int32_t ligne = 0;
};

// Every so many lines the window's events pass (a close is heard once all is read).
void Passe(Etat_Lecture& l) {
  if (l.avancement && ++l.lignes % 1024 == 0) l.avancement->Passe();
}

// ---------------------------------------------------------------------------
// Opening a file, included or not.

// Enters file `nom`: false when it cannot be read (already reported). An include of a file
// that is being read would never end: it is a read error of the include line. The main
// file of a reader that cannot be opened stops the run: without it the run would adjust
// nothing and write its start values as a result. An included file is passed over.
bool Entre_Fichier(Etat_Lecture& l, const std::string& nom, const Origine_Inclusion& origine,
                   plateforme::Lecteur_Lignes& fichier, fs::path* ouvert = nullptr) {
  Donnees& d = l.d;
  const fs::path chemin = plateforme::Resout_Nom(d.DossierCourant, nom, &l.noms);
  if (ouvert) *ouvert = chemin;
  if (!l.pile.Entre_Fichier(chemin)) {
    Ecrit_Message(d, Formate(rsinclusioncyclique, {chemin.lexically_normal().string()}));
    if (origine.fichier) Erreur_Lecture(d, *origine.fichier, origine.ligne, 0);
    else d.ErreurDonnees = true;
    return false;
  }
  if (!fichier.Ouvre(chemin)) {
    Ecrit_Message(d, Formate(rsouvertureimpossible, {chemin.lexically_normal().string()}));
    if (!origine.fichier) d.ErreurDonnees = true;
    l.pile.Sort_Fichier();
    return false;
  }
  d.Garde.Lit(chemin);
  return true;
}

// After the last line: a line too long to be a line of these files (a device or a file
// that is not text) or a failure of the system is a read error of the line that was due.
void Sort_Fichier(Etat_Lecture& l, const std::string& nom, int32_t derniere_ligne,
                  plateforme::Lecteur_Lignes& fichier) {
  if (fichier.Erreur()) Erreur_Lecture(l.d, nom, derniere_ligne + 1, 0);
  fichier.Ferme();
  l.pile.Sort_Fichier();
}

// ---------------------------------------------------------------------------
// Coordinate file.

// A point line. False when the point table is full: the reading of the file ends.
bool Ligne_Point(Etat_Lecture& l, const std::string& F, int32_t ligne) {
  Donnees& d = l.d;
  if (l.index.Connu(d.Champs[1])) {
    Ecrit_Message(d, Formate(rspointduplique, {d.Champs[1]}));
    return true;
  }
  if (d.NbPoints() >= d.CapacitePoints) {
    // The points that follow are lost: the run cannot go on as if they were not there.
    Ecrit_Message(d, rstropdepoints);
    d.ErreurDonnees = true;
    return false;
  }
  Type_Point p;
  p.Nom = Nom_Court(d.Champs[1]);
  const int32_t numero = d.NbPoints() + 1;

  int32_t contrainte;
  if (Entier_Champ(d, 1, contrainte) && contrainte >= Contrainte_Libre && contrainte <= Contrainte_Z) {
    p.Contrainte = static_cast<uint8_t>(contrainte);
  } else {
    Erreur_Lecture(d, F, ligne, 1);
  }
  Reel_Ou_Erreur(d, F, ligne, 3, p.X);
  Reel_Ou_Erreur(d, F, ligne, 4, p.Y);
  Reel_Ou_Erreur(d, F, ligne, 5, p.Z);
  Reel32_Ou_Erreur(d, F, ligne, 6, p.SigmaPlani);
  if (p.SigmaPlani <= 0 && (p.Contrainte == Contrainte_XYZ || p.Contrainte == Contrainte_XY))
    Erreur_Lecture(d, F, ligne, 6);
  const bool alti_lu = Reel32_Champ(d, 7, p.SigmaAlti);
  if (p.SigmaAlti <= 0 && (p.Contrainte == Contrainte_XYZ || p.Contrainte == Contrainte_Z))
    Erreur_Lecture(d, F, ligne, 7);
  if (!alti_lu) Erreur_Lecture(d, F, ligne, 7);

  d.Points.Ajoute(p);
  l.index.Ajoute(numero);
  if (d.ListingComplet) Liste_Point(d, d.Points[numero]);
  return true;
}

// A photogrammetric block line (3 or 4 fields, the first the integer 10).
void Ligne_Bloc(Etat_Lecture& l, const std::string& F, int32_t ligne, int32_t n) {
  Donnees& d = l.d;
  std::string apx, mesures;
  Noms_Bloc(d.Champs[1], d.Champs[2], F, apx, mesures);
  d.Champs[1] = apx;
  d.Champs[2] = mesures;
  if (n == 4) {
    // A standard deviation that is no number, or not above 0, would silently remove every
    // image equation of the block.
    float sigma;
    if (Reel32_Champ(d, 4, sigma) && sigma > 0)
      d.SigmaImageBloc = sigma;
    else
      Erreur_Lecture(d, F, ligne, 4);
  }
  // The block's reader finds its points in the index, and adds its stations to it.
  l.index.Range();
  Lit_Fichier_Apx(d, apx, mesures);
}

void Lit_Fichier_Coordonnees(Etat_Lecture& l, const Nom_Lu& nom, const Origine_Inclusion& origine) {
  Donnees& d = l.d;
  plateforme::Lecteur_Lignes fichier;
  if (!Entre_Fichier(l, nom.ouvert, origine, fichier)) return;
  const std::string& F = nom.montre;
  std::string entete = "@ ";
  entete += F;
  d.FichierListing.Ecrit_Ligne(entete);

  int32_t ligne = 0;
  while (fichier.Lit_Ligne(d.Ligne)) {
    ++ligne;
    Passe(l);
    int32_t n;
    Decoupe_Champs(d.Ligne, d.Champs, n);
    if (n == 0) continue;
    if (n == 1 && !d.Champs[0].empty() && d.Champs[0][0] == '@') {
      Lit_Fichier_Coordonnees(l, nom.Inclus(d.Champs[0]), Origine_Inclusion{&F, ligne});
    } else if (n == 3 || n == 4) {
      int32_t code;
      if (Entier_Champ(d, 1, code) && code == 10)
        Ligne_Bloc(l, F, ligne, n);
      else
        Erreur_Lecture(d, F, ligne, 0);
    } else if (n == 7) {
      if (!Ligne_Point(l, F, ligne)) break;
    } else {
      Erreur_Lecture(d, F, ligne, 0);
    }
  }
  Sort_Fichier(l, F, ligne, fichier);
}

// ---------------------------------------------------------------------------
// Observation file.

// An image (10) or frame (11) declaration line of 3, 4 or 6 fields. False when the table
// of images or frames is full: the reading of the file ends.
bool Ligne_Declaration(Etat_Lecture& l, const std::string& F, int32_t ligne, int32_t n) {
  Donnees& d = l.d;
  const bool cliche = d.Champs[0] == "10";
  if (!cliche && d.Champs[0] != "11") {
    // Ignored; but a measure typed without its heights (a horizontal distance of six
    // fields) is not one the person meant to drop: it is counted for the message window.
    int32_t code;
    if (Entier_Champ(d, 1, code) && code >= -Mes_Coincidence_Plani && code <= Mes_Coincidence_Plani && code != 0 &&
        l.ignorees++ == 0) {
      l.fichier_ignoree = F;
      l.ligne_ignoree = ligne;
    }
    return true;
  }
  const int32_t station = Numero_Point(d, d.Champs[1]);
  if (station == 0) {
    Ecrit_Message(d, Formate(rsstationinconnue, {d.Champs[1]}));
    d.ErreurDonnees = true;
    return true;
  }
  if (cliche) {
    if (d.NbCliches() >= d.CapaciteCliches) {
      Ecrit_Message(d, rstropdecliches);
      d.ErreurDonnees = true;
      return false;
    }
    Type_Cliche c;
    c.Station = station;
    c.FichierMesures = Nom_Inclus(d.Champs[2], "");
    d.Cliches.Ajoute(c);
    return true;
  }
  if (d.NbReperes() >= d.CapaciteReperes) {
    Ecrit_Message(d, rstropdereperes);
    d.ErreurDonnees = true;
    return false;
  }
  Type_Repere r;
  r.Station = station;
  r.Fichier = Nom_Inclus(d.Champs[2], "");
  r.AxeVertical = n == 4 && d.Champs[3] == "1";
  if (n == 6) {
    // Tilts that are no numbers would be observed as 0; a negative standard deviation has
    // no meaning (0 means that no tilt is observed).
    Reel32_Ou_Erreur(d, F, ligne, 4, r.InclinaisonX);
    Reel32_Ou_Erreur(d, F, ligne, 5, r.InclinaisonY);
    if (!Reel32_Champ(d, 6, r.SigmaInclinaison) || r.SigmaInclinaison < 0) {
      r.SigmaInclinaison = 0;
      Erreur_Lecture(d, F, ligne, 6);
    }
  }
  d.Reperes.Ajoute(r);
  return true;
}

// A line of an observation file once cut into fields: its kind and, for a measure line,
// what the reading reports of it, in the order it reports it (code, points, then the fields
// that do not convert).
struct Ligne_Analysee {
  enum Sorte : uint8_t { Vide, Inclusion, Declaration, Mesure, Erreur } Genre = Vide;
  bool Champs_Gardes = false;  // its fields are kept for the reading in order
  bool Erreur_Code = false;
  int8_t Nb_Erreurs = 0;
  int8_t Erreurs[5] = {};  // value, sigmas, heights
};

// What a thread makes of a piece of lines alone, reading nothing but the point index: the
// lines' kinds, the measures converted with their points found, the fields the reading in
// order needs (an include, a declaration, a measure that is reported), and the copy's text
// of the fields 2 to n of the measures whose points are known.
struct Morceau_Analyse {
  std::vector<Ligne_Analysee> Lignes;
  std::vector<Type_Mesure> Mesures;
  std::vector<std::vector<std::string>> Champs;
  std::string Queues;
  std::vector<uint32_t> Debuts_Queues;  // of each measure whose points are known
};

// Measure line `champs` into `m`; the reporting into `a`. True when its points are known and
// distinct (the line stores a measure if the table has room).
bool Analyse_Mesure(const Donnees& d, const std::vector<std::string>& champs, Type_Mesure& m, Ligne_Analysee& a) {
  const size_t n = champs.size();
  m.Tour = 0;
  if (!Entier_Champ(champs, 1, m.Code) || m.Code == std::numeric_limits<int32_t>::min()) {
    // (The most negative integer has no positive code.)
    m.Code = 0;
    a.Erreur_Code = true;
  }
  m.Station = Numero_Point(d, champs[1]);
  if (m.Station == 0) return false;
  m.Vise = Numero_Point(d, champs[2]);
  if (m.Vise == 0 || m.Vise == m.Station) return false;
  m.Actif = m.Code >= 0;
  if (m.Code < 0) m.Code = -m.Code;
  auto erreur = [&a](int32_t champ) { a.Erreurs[a.Nb_Erreurs++] = static_cast<int8_t>(champ); };
  if (!Reel_Champ(champs, 4, m.Valeur)) erreur(4);
  if (!Reel32_Champ(champs, 5, m.SigmaConstant)) erreur(5);
  int32_t hauteurs = 6;
  if (n == 7) {
    m.SigmaProportionnel = 0;
  } else {
    if (!Reel32_Champ(champs, 6, m.SigmaProportionnel)) erreur(6);
    hauteurs = 7;
  }
  if (m.SigmaConstant < 0) {
    m.SigmaConstant = -m.SigmaConstant;
    m.Actif = false;
  }
  if (m.SigmaProportionnel < 0) {
    m.SigmaProportionnel = -m.SigmaProportionnel;
    m.Actif = false;
  }
  if (!Reel32_Champ(champs, hauteurs, m.HauteurStation)) erreur(hauteurs);
  if (!Reel32_Champ(champs, hauteurs + 1, m.HauteurVise)) erreur(hauteurs + 1);
  return true;
}

// Lines [debut, fin) of a file.
void Analyse_Lignes(const Donnees& d, std::string_view octets, const std::vector<Ligne_Observations_Lue>& lignes,
                    size_t debut, size_t fin, Morceau_Analyse& m) {
  std::vector<std::string> champs;
  m.Lignes.resize(fin - debut);
  for (size_t i = debut; i < fin; ++i) {
    Ligne_Analysee& a = m.Lignes[i - debut];
    int32_t n;
    Decoupe_Champs(octets.substr(lignes[i].Debut, lignes[i].Longueur), champs, n);
    if (n == 0) {
      a.Genre = Ligne_Analysee::Vide;
    } else if (n == 1 && !champs[0].empty() && champs[0][0] == '@') {
      a.Genre = Ligne_Analysee::Inclusion;
      a.Champs_Gardes = true;
    } else if (n == 3 || n == 4 || n == 6) {
      a.Genre = Ligne_Analysee::Declaration;
      a.Champs_Gardes = true;
    } else if (n >= 7) {
      a.Genre = Ligne_Analysee::Mesure;
      m.Mesures.emplace_back();
      const bool connue = Analyse_Mesure(d, champs, m.Mesures.back(), a);
      a.Champs_Gardes = a.Erreur_Code || !connue || a.Nb_Erreurs > 0;
      if (connue) {
        m.Debuts_Queues.push_back(static_cast<uint32_t>(m.Queues.size()));
        Queue_Copie(champs, m.Queues);
      }
    } else {
      a.Genre = Ligne_Analysee::Erreur;
    }
    if (a.Champs_Gardes) m.Champs.push_back(champs);
  }
  m.Debuts_Queues.push_back(static_cast<uint32_t>(m.Queues.size()));
}

// A measure line, in the order of the file, from its analysis (its fields in d.Champs when
// they were kept). False when the measure table is full.
bool Range_Mesure(Etat_Lecture& l, const std::string& F, int32_t ligne, const Ligne_Analysee& a, const Type_Mesure& m) {
  Donnees& d = l.d;
  if (a.Erreur_Code) Erreur_Lecture(d, F, ligne, 1);
  if (m.Station == 0) {
    Ecrit_Message(d, Formate(rsstationinconnue, {d.Champs[1]}));
    return true;
  }
  if (m.Vise == 0) {
    Ecrit_Message(d, Formate(rsviseinconnue, {d.Champs[2]}));
    return true;
  }
  if (m.Vise == m.Station) {
    Ecrit_Message(d, Formate(rsstationviseconfondus, {d.Champs[1]}));
    return true;
  }
  for (int32_t e = 0; e < a.Nb_Erreurs; ++e) Erreur_Lecture(d, F, ligne, a.Erreurs[e]);
  if (d.NbMesures() >= d.CapaciteMesures) {
    Ecrit_Message(d, rstropdemesures);
    d.ErreurDonnees = true;
    return false;
  }
  d.Mesures.Ajoute(m);
  if (m.Code == Mes_Reference) ++l.nb_tours;
  return true;
}

// Lines a piece, for the threads that cut and convert them: the pieces of the tails kept.
constexpr size_t Lignes_Morceau = Fichier_Observations_Lu::Lignes_Queues;

void Lit_Fichier_Observations(Etat_Lecture& l, const Nom_Lu& nom, const Origine_Inclusion& origine) {
  Donnees& d = l.d;
  // This file's place in what the listing will find of the reading: its includes follow it.
  std::vector<Fichier_Observations_Lu>& lus = d.ObservationsLues.Fichiers;
  const size_t f = lus.size();
  lus.emplace_back();
  lus[f].Montre = nom.montre;
  plateforme::Lecteur_Lignes fichier;
  fs::path chemin;
  if (!Entre_Fichier(l, nom.ouvert, origine, fichier, &chemin)) return;
  lus[f].Chemin = chemin;
  lus[f].Ouvert = true;
  const std::string& F = nom.montre;
  std::string entete = "@";
  entete += F;
  d.FichierListing.Ecrit_Ligne(entete);

  // 1. The lines, as places in the file's bytes.
  std::string octets;
  std::vector<Ligne_Observations_Lue> lignes;
  const bool brut = fichier.Entier();
  if (brut) {
    // As many places as line ends, and one.
    const std::string& c = fichier.Contenu();
    lignes.reserve(static_cast<size_t>(std::count(c.begin(), c.end(), '\n') + 1));
    for (size_t debut, longueur; fichier.Lit_Ligne(debut, longueur);)
      lignes.push_back({static_cast<uint32_t>(debut), static_cast<uint32_t>(longueur)});
  } else {
    // A file too large to be read at once: its lines gathered one after the other.
    for (std::string ligne; fichier.Lit_Ligne(ligne);) {
      lignes.push_back({static_cast<uint32_t>(octets.size()), static_cast<uint32_t>(ligne.size())});
      octets += ligne;
    }
  }
  const bool erreur = fichier.Erreur();
  if (brut) octets = fichier.Rend_Contenu();
  if (erreur || !brut) d.ObservationsLues.Complete = false;

  // 2. Cut and converted by pieces, on the run's threads.
  const size_t nl = lignes.size();
  const int32_t nb = static_cast<int32_t>((nl + Lignes_Morceau - 1) / Lignes_Morceau);
  std::vector<Morceau_Analyse> morceaux(static_cast<size_t>(nb));
  equipe::Pour_Chaque(
      equipe::Fils_Pour(d.NbFils, nb), nb,
      [&](int32_t k, int32_t) {
        const size_t a = static_cast<size_t>(k) * Lignes_Morceau;
        Analyse_Lignes(d, octets, lignes, a, std::min(nl, a + Lignes_Morceau), morceaux[static_cast<size_t>(k)]);
      },
      [&l](int32_t) {
        if (l.avancement) l.avancement->Passe();
        return true;
      });
  // The table grows once for the file (doubling, for many small files).
  size_t candidates = 0;
  for (const Morceau_Analyse& m : morceaux) candidates += m.Mesures.size();
  const size_t voulu = static_cast<size_t>(d.NbMesures()) + candidates;
  if (voulu > d.Mesures.Capacite()) d.Mesures.Reserve(std::max(voulu, 2 * d.Mesures.Capacite()));

  // 3. In the order of the file: includes, declarations, measures and messages.
  std::vector<std::string> queues(static_cast<size_t>(nb));
  int32_t ligne = 0;
  bool suite = true;
  for (int32_t k = 0; k < nb && suite; ++k) {
    Morceau_Analyse& m = morceaux[static_cast<size_t>(k)];
    size_t mesure = 0, champs = 0, queue = 0;
    for (size_t j = 0; j < m.Lignes.size() && suite; ++j) {
      ++ligne;
      Passe(l);
      const Ligne_Analysee& a = m.Lignes[j];
      Ligne_Observations_Lue& lu = lignes[static_cast<size_t>(k) * Lignes_Morceau + j];
      if (a.Champs_Gardes) d.Champs.swap(m.Champs[champs++]);
      switch (a.Genre) {
        case Ligne_Analysee::Vide: lu.Role = Ligne_Observations_Lue::Listee; break;
        case Ligne_Analysee::Inclusion:
          lu.Role = Ligne_Observations_Lue::Inclusion(static_cast<int32_t>(lus.size()));
          Lit_Fichier_Observations(l, nom.Inclus(std::string(d.Champs[0])), Origine_Inclusion{&F, ligne});
          break;
        case Ligne_Analysee::Declaration:
          suite = Ligne_Declaration(l, F, ligne, static_cast<int32_t>(d.Champs.size()));
          break;
        case Ligne_Analysee::Mesure: {
          const Type_Mesure& mes = m.Mesures[mesure++];
          const bool connue = mes.Station != 0 && mes.Vise != 0 && mes.Vise != mes.Station;
          suite = Range_Mesure(l, F, ligne, a, mes);
          if (connue && suite) {
            lu.Role = d.NbMesures();
            lu.Queue = m.Debuts_Queues[queue];
            lu.Longueur_Queue = m.Debuts_Queues[queue + 1] - m.Debuts_Queues[queue];
          }
          if (connue) ++queue;
          break;
        }
        case Ligne_Analysee::Erreur: Erreur_Lecture(d, F, ligne, 0); break;
      }
    }
    queues[static_cast<size_t>(k)] = std::move(m.Queues);
    m = Morceau_Analyse{};
  }
  // A failing read is a read error of the line that was due, when the lines before it were
  // all taken.
  if (suite && erreur) Erreur_Lecture(d, F, ligne + 1, 0);
  if (!suite) d.ObservationsLues.Complete = false;
  fichier.Ferme();
  l.pile.Sort_Fichier();
  Fichier_Observations_Lu& lu = lus[f];
  lu.Brut = brut;
  lu.Octets = std::move(octets);
  lu.Lignes = std::move(lignes);
  lu.Queues = std::move(queues);
}

}  // namespace

void Noms_Bloc(std::string_view apx, std::string_view mesures, std::string_view fichier, std::string& nom_apx,
               std::string& nom_mesures) {
  nom_apx = Nom_Inclus(apx, plateforme::Sans_Extension(fichier) + ".apx");
  nom_mesures = Nom_Inclus(mesures, nom_apx);
}

void Lit_Coordonnees(Donnees& d, Avancement* avancement) {
  Saut_Page(d, 5);
  Etat_Lecture l(d, avancement);
  l.W1 = d.NbChiffres + 10;
  l.D1 = d.NbChiffres;
  l.W2 = d.NbChiffres + 5;
  l.D2 = d.NbChiffres + 1;
  d.Champs.clear();
  if (d.ListingComplet) {
    using plateforme::A_Droite;
    d.FichierListing.Ecrit_Ligne("");
    d.FichierListing.Ecrit_Ligne(rscoordinitiales);
    d.FichierListing.Ecrit_Ligne("");
    std::string titres = A_Droite("Point", 16);
    titres += A_Droite("X", l.W1 - 3);
    titres += A_Droite("Y", l.W1 + 1);
    titres += A_Droite("Z", l.W1 + 1);
    titres += A_Droite("ET P", l.W2 + 3);
    titres += A_Droite("ET A", l.W2 + 1);
    d.FichierListing.Ecrit_Ligne(titres);
    d.FichierListing.Ecrit_Ligne("");
  }
  // The tables of a run start empty.
  d.Points.Efface();
  d.Mesures.Efface();
  d.Tours.clear();
  d.Cliches.Efface();
  d.Capteurs.Efface();
  d.NbCapteursCalibres = 0;
  d.MesuresPhoto.Efface();
  d.Reperes.Efface();
  d.MesuresRepere.Efface();
  d.IndexNoms.clear();
  d.ObservationsLues.Efface();

  Lit_Fichier_Coordonnees(l, Nom_Lu{d.Coordonnees_A_Ouvrir(), d.NomCoordonnees}, Origine_Inclusion{});
  l.index.Range();

  d.FichierListing.Ecrit_Ligne("");
  d.Points.Ajuste();
  std::vector<std::string>().swap(d.Champs);
}

void Lit_Observations(Donnees& d, Avancement* avancement) {
  Etat_Lecture l(d, avancement);
  d.Mesures.Efface();
  d.Reperes.Efface();
  d.Tours.clear();
  d.Champs.clear();
  d.ObservationsLues.Efface();
  d.ObservationsLues.Complete = true;
  if (!d.NomObservations.empty())
    Lit_Fichier_Observations(l, Nom_Lu{d.Observations_A_Ouvrir(), d.NomObservations}, Origine_Inclusion{});
  if (l.ignorees > 0) {
    Saut_Page(d, 1);
    Ecrit_Message(d, Formate(rsmesuresignorees, {Texte_Entier(l.ignorees), plateforme::Partie_Fichier(l.fichier_ignoree),
                                                 Texte_Entier(l.ligne_ignoree)}));
  }
  d.ObservationsLues.Mesures = d.NbMesures();
  d.Mesures.Ajuste();
  d.Cliches.Ajuste();
  d.Reperes.Ajuste();
  // Tours[0] is unused: the rounds are numbered from 1.
  if (l.nb_tours > 0) d.Tours.assign(static_cast<size_t>(l.nb_tours) + 1, Type_Tour{});
  std::vector<std::string>().swap(d.Champs);
}
