#include "Listing_Residus.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "Angles.h"
#include "Avancement.h"
#include "Equipe.h"
#include "Fichiers.h"
#include "Nombres.h"
#include "Pagination.h"
#include "Preparation.h"
#include "Sorties_Photo.h"
#include "Utilitaires.h"

namespace {

namespace fs = std::filesystem;
using plateforme::A_Droite;
using plateforme::Format_Colonne;

struct Etat_Liste {
  Etat_Liste(Donnees& donnees, std::vector<Copie_Observations>& c, Avancement* a)
      : d(donnees), avancement(a), copies(c) {}
  Donnees& d;
  Avancement* avancement;  // the window's events on the way, when there is one
  // Point numbers by name, as the observation reader found them.
  std::unordered_map<std::string, int32_t> noms;
  int32_t numero = 0;  // the last measure number taken
  Pile_Fichiers pile;
  plateforme::Cache_Noms dossiers;  // folders listed once for the names written in other cases
  std::vector<Copie_Observations>& copies;
  std::vector<std::string> champs;
  std::string ligne;
  // A measure line that does not name the points of the measure it is paired with: the
  // file changed since it was read. From there on no line is paired any more.
  bool desaccord = false;
};

int32_t Numero_Point(const Etat_Liste& e, const std::string& nom) {
  auto it = e.noms.find(Nom_Court(nom));
  return it == e.noms.end() ? 0 : it->second;
}

const char* Libelle_Unite(int32_t unite) {
  switch (unite) {
    case Unite_Grade:
      return "dmgr";
    case Unite_Sexa:
      return "sec";
    case Unite_Degre:
      return "dmd";
    default:
      return "";
  }
}

// The horizontal distance used for the displacement of an angle: R sin(psi).
double Distance_Horizontale(const Donnees& d, const Type_Mesure& m) {
  const Type_Point& s = d.Points[m.Station];
  const Type_Point& t = d.Points[m.Vise];
  const double R = d.RayonTerre;
  if (!(R > 0)) return std::hypot(t.X - s.X, t.Y - s.Y);
  double cos_psi, sin_psi;
  Termes_Angle_Sphere(s.X / R, s.Y / R, t.X / R, t.Y / R, cos_psi, sin_psi);
  return R * sin_psi;
}

// The listing line of measure k (codes 1 to 9) into `t`, its normalised residual stored in
// the measure; true when the measure counts (active and weighted). Writes measure k only:
// the lines of different measures may be formed on several threads at once.
bool Forme_Ligne_Listing(Donnees& d, int32_t k, std::string& t) {
  Type_Mesure& m = d.Mesures[k];
  const float r = m.Residu;
  const float s = m.Sigma;
  const float calcule = static_cast<float>(m.Valeur + static_cast<double>(m.Residu));
  // A measure without weight took no part in the adjustment: it has no normalised residual.
  const bool pese = s > 0 && std::isfinite(s);
  const bool compte = m.Actif && pese;
  float redondance = 0;
  std::string texte = "   ------";
  if (compte) {
    const double s2 = static_cast<double>(s) * s;
    float normalise;
    if (d.InverseDisponible) {
      const double q = m.VarianceCalculee;
      redondance = static_cast<float>((1.0 - q / s2) * 100.0);
      const double v = s2 - q;
      normalise = v > 0 ? static_cast<float>(r / std::sqrt(v)) : 0.0f;
    } else {
      normalise = static_cast<float>(r / static_cast<double>(s));
    }
    m.Residu = normalise;
    texte = Format_Colonne(normalise, 8, 2) + Marque_Residu(normalise);
    if (texte.size() > 12) texte.resize(12);
  }
  t = A_Droite(d.Points[m.Station].Nom, 8);
  t += "  ";
  t += A_Droite(d.Points[m.Vise].Nom, 8);
  t += "  ";
  t += Libelle_Type(m.Code);
  const int32_t unite = d.UniteAngle;
  if (m.Code >= Mes_Direction && m.Code <= Mes_Gisement) {
    const double deplacement = static_cast<double>(r) * Distance_Horizontale(d, m) * 1000.0;
    t += Format_Colonne(Convertit_Angle(std::fabs(static_cast<double>(s)), false, unite) * 10000.0, 9, 1);
    t += Format_Colonne(Convertit_Angle(calcule, false, unite), 12, 4);
    t += Format_Colonne(Convertit_Angle(r, false, unite) * 10000.0, 8, 0);
    t += Format_Colonne(deplacement, 8, 1);
  } else {
    t += Format_Colonne(std::fabs(static_cast<double>(s)) * 1000.0, 9, 1);
    t += Format_Colonne(calcule, 12, 4);
    t += std::string(8, ' ');
    t += Format_Colonne(static_cast<double>(r) * 1000.0, 8, 1);
  }
  t += A_Droite(texte, 12);
  if (d.InverseDisponible && compte) t += Format_Colonne(redondance, 7, 1);
  if (m.Code == Mes_Reference && m.Tour >= 1 && m.Tour <= d.NbTours())
    t += Format_Colonne(Convertit_Angle(d.Tours[static_cast<size_t>(m.Tour)].V0, false, unite), 10, 4);
  return compte;
}

// What a listed measure that counts gives the pass, in the order of the listing: its place
// among the largest residuals, its square in its points' sums.
void Compte_Ligne_Listing(Donnees& d, int32_t k) {
  const Type_Mesure& m = d.Mesures[k];
  const float normalise = m.Residu;
  d.ResiduCourant = normalise;
  Insere_Gros_Residu_Topo(d, k);
  const float carre = normalise * normalise;
  for (int32_t p : {m.Station, m.Vise}) {
    d.Points[p].SommeCarres += carre;
    d.Points[p].NbRelations += 1;
  }
}

// The listing line of measure k (codes 1 to 9), with the normalised residual stored.
void Ligne_Listing(Etat_Liste& e, int32_t k) {
  Donnees& d = e.d;
  std::string t;
  if (Forme_Ligne_Listing(d, k, t)) Compte_Ligne_Listing(d, k);
  Saut_Page(d, 1);
  d.FichierListing.Ecrit_Ligne(t);
}

// The copy line of measure k: its signed code, then fields 2 to n of its line.
void Ligne_Copie(const Type_Mesure& m, const std::vector<std::string>& champs, std::string& copie) {
  copie += plateforme::Format_Entier(m.Actif ? m.Code : -static_cast<long long>(m.Code), 4);
  Queue_Copie(champs, copie);
  copie += "\r\n";
}

// File `ouvert`, shown in the listing as `montre` (the name as typed, or the include's name
// completed against the shown name of the including file).
void Liste_Fichier(Etat_Liste& e, const std::string& ouvert, const std::string& montre) {
  Donnees& d = e.d;
  std::string titre = montre;
  std::replace(titre.begin(), titre.end(), '/', '\\');
  Saut_Page(d, 1);
  d.FichierListing.Ecrit_Ligne("= = = " + titre + "   = = =");

  // The reader passed over a file that it could not open, and over a file that includes
  // itself: so does the listing, or every later line would be paired with the wrong measure.
  const fs::path chemin = plateforme::Resout_Nom(d.DossierCourant, ouvert, &e.dossiers);
  if (!e.pile.Entre_Fichier(chemin)) return;
  plateforme::Lecteur_Lignes fichier;
  if (!fichier.Ouvre(chemin)) {
    e.pile.Sort_Fichier();
    return;
  }
  d.Garde.Lit(chemin);
  Copie_Observations copie;
  copie.source = chemin;
  copie.dossier = plateforme::Resout_Nom(chemin.parent_path(), "new", &e.dossiers);
  copie.cible = plateforme::Resout_Nom(copie.dossier, chemin.filename().string(), &e.dossiers);

  bool premiere = true;
  for (;;) {
    if (!fichier.Lit_Ligne(e.ligne)) {
      if (!premiere) break;
      e.ligne.clear();  // an empty file counts as one empty line
    }
    premiere = false;
    int32_t n;
    Decoupe_Champs(e.ligne, e.champs, n);
    if (n < 7) {
      copie.contenu += e.ligne;
      copie.contenu += "\r\n";
    }
    if (n == 0) {
      Saut_Page(d, 1);
      d.FichierListing.Ecrit_Ligne(e.ligne);
    } else if (n == 1 && !e.champs[0].empty() && e.champs[0][0] == '@') {
      Liste_Fichier(e, Nom_Inclus(e.champs[0], ouvert), Nom_Inclus(e.champs[0], montre));
    } else if (n >= 7) {
      // The reader's decisions: a line with an unknown point, or whose station is its
      // target, stored no measure; it stands in the copy as it was read.
      const int32_t station = Numero_Point(e, e.champs[1]);
      const int32_t vise = station ? Numero_Point(e, e.champs[2]) : 0;
      if (station == 0 || vise == 0 || vise == station) {
        copie.contenu += e.ligne;
        copie.contenu += "\r\n";
        continue;
      }
      // Past the last stored measure the reader had stopped at the limit of the table.
      if (!e.desaccord && e.numero >= d.NbMesures()) break;
      if (!e.desaccord) {
        const Type_Mesure& m = d.Mesures[e.numero + 1];
        if (m.Station != station || m.Vise != vise) {
          e.desaccord = true;
          Saut_Page(d, 1);
          d.FichierListing.Ecrit_Ligne(Formate(rsfichierchange, {titre}));
        }
      }
      if (e.desaccord) {
        copie.douteuse = true;
        continue;
      }
      const int32_t k = ++e.numero;
      if (k % 1024 == 0 && e.avancement) e.avancement->Progres(static_cast<double>(k) / d.NbMesures());
      const Type_Mesure& m = d.Mesures[k];
      if (m.Code >= Mes_Distance && m.Code <= Mes_Coincidence_Plani) {
        Ligne_Copie(m, e.champs, copie.contenu);
        Ligne_Listing(e, k);
      }
    }
  }
  fichier.Ferme();
  e.pile.Sort_Fichier();
  e.copies.push_back(std::move(copie));
}

// ---------------------------------------------------------------------------
// The pass from the lines that the reader kept: each line already paired with its measure,
// the measures' lines formed on the run's threads, everything written in order.

// A line of the listing of the observation files: written as it is, or the line of a measure.
struct Element_Liste {
  int32_t Mesure = 0;  // > 0: the line of this measure
  bool Compte = false; // the measure counts (active and weighted)
  std::string_view Texte;
};

// A piece of lines of a file read, whose copy a thread writes.
struct Morceau_Copie {
  int32_t Fichier = 0;
  size_t Debut = 0, Fin = 0;
  std::string* Texte = nullptr;
};

struct Liste_Lue {
  Liste_Lue(Donnees& donnees, std::vector<Copie_Observations>& c) : d(donnees), copies(c) {}
  Donnees& d;
  std::vector<Copie_Observations>& copies;
  plateforme::Cache_Noms dossiers;
  std::deque<std::string> titres;
  std::vector<Element_Liste> elements;
  std::vector<Morceau_Copie> morceaux;
};

// An empty file counts as one empty line.
const Ligne_Observations_Lue Ligne_Vide{0, 0, Ligne_Observations_Lue::Listee, 0, 0};

const Ligne_Observations_Lue& Ligne_Lue(const Fichier_Observations_Lu& lu, size_t i) {
  return lu.Lignes.empty() ? Ligne_Vide : lu.Lignes[i];
}

bool Mesure_Listee(const Type_Mesure& m) { return m.Code >= Mes_Distance && m.Code <= Mes_Coincidence_Plani; }

// File f of the reading: its title, its lines, its includes where they stand; its copy's
// pieces, for the threads to write.
void Liste_Fichier_Lu(Liste_Lue& e, int32_t f) {
  Donnees& d = e.d;
  const Fichier_Observations_Lu& lu = d.ObservationsLues.Fichiers[static_cast<size_t>(f)];
  std::string titre = lu.Montre;
  std::replace(titre.begin(), titre.end(), '/', '\\');
  e.titres.push_back("= = = " + titre + "   = = =");
  e.elements.push_back({0, false, e.titres.back()});
  // The reader passed over a file that it could not open: so does the listing.
  if (!lu.Ouvert) return;
  d.Garde.Lit(lu.Chemin);
  Copie_Observations copie;
  copie.source = lu.Chemin;
  copie.dossier = plateforme::Resout_Nom(lu.Chemin.parent_path(), "new", &e.dossiers);
  copie.cible = plateforme::Resout_Nom(copie.dossier, lu.Chemin.filename().string(), &e.dossiers);
  const size_t nl = std::max<size_t>(1, lu.Lignes.size());
  copie.morceaux.resize((nl + Fichier_Observations_Lu::Lignes_Queues - 1) / Fichier_Observations_Lu::Lignes_Queues);
  for (size_t i = 0; i < nl; ++i) {
    const Ligne_Observations_Lue& l = Ligne_Lue(lu, i);
    if (l.Role > 0) {
      if (Mesure_Listee(d.Mesures[l.Role])) e.elements.push_back({l.Role, false, {}});
    } else if (l.Role == Ligne_Observations_Lue::Listee) {
      e.elements.push_back({0, false, std::string_view(lu.Octets.data() + l.Debut, l.Longueur)});
    } else if (l.Role != Ligne_Observations_Lue::Copiee) {
      Liste_Fichier_Lu(e, Ligne_Observations_Lue::Fichier_Inclus(l.Role));
    }
  }
  e.copies.push_back(std::move(copie));
  // The pieces stay where they are when the copies move (their vector keeps its storage).
  std::vector<std::string>& morceaux = e.copies.back().morceaux;
  for (size_t k = 0; k < morceaux.size(); ++k)
    e.morceaux.push_back({f, k * Fichier_Observations_Lu::Lignes_Queues,
                          std::min(nl, (k + 1) * Fichier_Observations_Lu::Lignes_Queues), &morceaux[k]});
}

// Lines [m.Debut, m.Fin) of a file's copy: a measure's signed code and the fields of its line,
// every other line as it was read.
void Ecrit_Morceau_Copie(const Donnees& d, const Morceau_Copie& m) {
  const Fichier_Observations_Lu& lu = d.ObservationsLues.Fichiers[static_cast<size_t>(m.Fichier)];
  std::string& t = *m.Texte;
  for (size_t i = m.Debut; i < m.Fin; ++i) {
    const Ligne_Observations_Lue& l = Ligne_Lue(lu, i);
    if (l.Role > 0) {
      const Type_Mesure& mes = d.Mesures[l.Role];
      if (!Mesure_Listee(mes)) continue;
      t += plateforme::Format_Entier(mes.Actif ? mes.Code : -static_cast<long long>(mes.Code), 4);
      t += lu.Queue(i);
    } else {
      t.append(lu.Octets, l.Debut, l.Longueur);
    }
    t += "\r\n";
  }
}

// Measures a piece of the formed lines.
constexpr size_t Mesures_Morceau = 512;

// Lines of the listing written in large writes, the pages counted as Saut_Page counts them
// (a full listing is written line by line, its page breaks among them).
class Lignes_Listing {
 public:
  explicit Lignes_Listing(Donnees& d) : d_(d) {}
  ~Lignes_Listing() { Vide(); }
  void Ligne(std::string_view t) {
    if (d_.ListingComplet) {
      Vide();
      Saut_Page(d_, 1);
      d_.FichierListing.Ecrit_Ligne(t);
      return;
    }
    tampon_ += t;
    tampon_ += "\r\n";
    if (tampon_.size() >= Taille) Vide();
  }
  void Vide() {
    if (!tampon_.empty()) d_.FichierListing.Ecrit(tampon_);
    tampon_.clear();
  }

 private:
  static constexpr size_t Taille = size_t{1} << 16;
  Donnees& d_;
  std::string tampon_;
};

// The observation files' part of a pass from the reading; false (nothing done) when the
// reading cannot be used.
bool Liste_Lecture(Donnees& d, std::vector<Copie_Observations>& copies, Avancement* avancement) {
  if (!Lecture_Utilisable(d)) return false;
  Liste_Lue e(d, copies);
  e.elements.reserve(static_cast<size_t>(d.NbMesures()) + 16);
  Liste_Fichier_Lu(e, 0);
  // The measures' lines and the copies, by pieces on the run's threads.
  std::vector<size_t> mesures;
  mesures.reserve(static_cast<size_t>(d.NbMesures()));
  for (size_t i = 0; i < e.elements.size(); ++i)
    if (e.elements[i].Mesure > 0) mesures.push_back(i);
  const int32_t nm = static_cast<int32_t>((mesures.size() + Mesures_Morceau - 1) / Mesures_Morceau);
  const int32_t nc = static_cast<int32_t>(e.morceaux.size());
  std::vector<std::string> textes(static_cast<size_t>(nm));
  equipe::Pour_Chaque(
      equipe::Fils_Pour(d.NbFils, nm + nc), nm + nc,
      [&](int32_t k, int32_t) {
        if (k >= nm) {
          Ecrit_Morceau_Copie(d, e.morceaux[static_cast<size_t>(k - nm)]);
          return;
        }
        const size_t a = static_cast<size_t>(k) * Mesures_Morceau, b = std::min(mesures.size(), a + Mesures_Morceau);
        std::string& texte = textes[static_cast<size_t>(k)];
        std::vector<size_t> fins;
        std::string t;
        for (size_t j = a; j < b; ++j) {
          Element_Liste& el = e.elements[mesures[j]];
          el.Compte = Forme_Ligne_Listing(d, el.Mesure, t);
          texte += t;
          fins.push_back(texte.size());
        }
        for (size_t j = a, debut = 0; j < b; debut = fins[j - a], ++j)
          e.elements[mesures[j]].Texte = std::string_view(texte).substr(debut, fins[j - a] - debut);
      },
      [avancement](int32_t) {
        if (avancement) avancement->Passe();
        return true;
      });
  // In the order of the files, counted for the pages.
  Lignes_Listing listing(d);
  int32_t listees = 0;
  for (const Element_Liste& el : e.elements) {
    if (el.Mesure > 0) {
      if (el.Compte) Compte_Ligne_Listing(d, el.Mesure);
      if (++listees % 1024 == 0 && avancement) avancement->Progres(static_cast<double>(listees) / d.NbMesures());
    }
    listing.Ligne(el.Texte);
  }
  return true;
}

}  // namespace

bool Lecture_Utilisable(const Donnees& d) {
  const Observations_Lues& o = d.ObservationsLues;
  if (!o.Complete || o.Mesures != d.NbMesures() || o.Fichiers.empty() || o.Fichiers[0].Montre != d.NomObservations)
    return false;
  for (const Fichier_Observations_Lu& f : o.Fichiers)
    if (f.Ouvert && (!f.Brut || !plateforme::Meme_Contenu(f.Chemin, f.Octets))) return false;
  return true;
}

Classe_Residu Classe_De_Residu(float normalise) {
  const float a = std::fabs(normalise);
  if (a > Seuil_Residu_Fort) return Classe_Residu::Fort;
  if (a > Seuil_Residu_Signale) return Classe_Residu::Signale;
  return Classe_Residu::Normal;
}

const char* Marque_Residu(float normalise) {
  switch (Classe_De_Residu(normalise)) {
    case Classe_Residu::Fort: return " ***";
    case Classe_Residu::Signale: return " *  ";
    case Classe_Residu::Normal: break;
  }
  return "    ";
}

std::string Champ_Copie(std::string_view champ) { return Champ_Ecrit(champ, 12); }

void Queue_Copie(const std::vector<std::string>& champs, std::string& queue) {
  for (size_t i = 1; i < champs.size(); ++i) queue += Champ_Copie(champs[i]);
}

void Ecrit_Copies(Donnees& d, Interface_Quilom& ui, std::vector<Copie_Observations>& copies) {
  int echecs = 0;
  auto signale = [&](const std::string& texte) {
    Saut_Page(d, 1);
    d.FichierListing.Ecrit_Ligne(texte);
    ++echecs;
  };
  for (Copie_Observations& c : copies) {
    const std::string nom_cible = c.cible.lexically_normal().string();
    if (c.douteuse) {
      signale(Formate(rscopiedouteuse, {nom_cible}));
      continue;
    }
    if (const std::string refus = d.Garde.Sortie(c.cible, Sortie_Copie, rscopiesource); !refus.empty()) {
      signale(refus);
      continue;
    }
    std::error_code ec;
    if (!fs::is_directory(c.dossier, ec)) {
      fs::create_directory(c.dossier, ec);
      if (ec || !fs::is_directory(c.dossier, ec)) {
        signale(Formate(rsdossiernew, {c.dossier.lexically_normal().string(), c.source.lexically_normal().string()}));
        continue;
      }
    }
    plateforme::Fichier_Sortie f;
    bool bon = f.Cree(c.cible);
    if (bon) {
      f.Ecrit(c.contenu);
      for (const std::string& m : c.morceaux) f.Ecrit(m);
      bon = f.Ferme();
    }
    if (!bon) signale(Texte_Echec_Ecriture(rscopieimpossible, c.cible));
  }
  copies.clear();
  if (echecs > 0) {
    d.EchecEcriture = true;
    ui.Boite_Message(Formate(rscopiesnonecrites, {Texte_Entier(echecs)}));
  }
}

namespace {

// The pass; with `ui`, its copies are written once the observation files are listed, and
// the window repaints on the way (a close waits for the listing and the copies).
void Passe(Donnees& d, std::vector<Copie_Observations>& copies, Interface_Quilom* ui) {
  copies.clear();
  std::optional<Avancement> avancement;
  if (ui) {
    avancement.emplace(*ui);
    avancement->Etape("résidus");
  }
  // 1. The points' sums from their constraints.
  for (Type_Point& p : d.Points) {
    auto carre = [](double ecart, float sigma) {
      const double v = ecart / sigma;
      return v * v;
    };
    const bool plani = p.Contrainte == Contrainte_XYZ || p.Contrainte == Contrainte_XY;
    const bool alti = p.Contrainte == Contrainte_XYZ || p.Contrainte == Contrainte_Z;
    double somme = 0;
    p.NbRelations = 0;
    if (plani) {
      somme += carre(p.X - p.X0, p.SigmaPlani) + carre(p.Y - p.Y0, p.SigmaPlani);
      p.NbRelations += 2;
    }
    if (alti) {
      somme += carre(p.Z - p.Z0, p.SigmaAlti);
      p.NbRelations += 1;
    }
    p.SommeCarres = static_cast<float>(somme);
  }
  // 2. The lists of the largest residuals describe this pass only.
  Vide_Gros_Residus(d);
  // 3. Heading.
  Saut_Page(d, 4);
  d.FichierListing.Ecrit_Ligne("");
  std::string t = "     Station   Vise Code    Sigma     Calculé           Résidu  ";
  t += d.InverseDisponible ? "   Redondance       V0" : "                    V0";
  d.FichierListing.Ecrit_Ligne(t);
  t = std::string(50, ' ');
  t += Libelle_Unite(d.UniteAngle);
  t += d.InverseDisponible ? "     mm    stand.      %" : "     mm     norm.";
  d.FichierListing.Ecrit_Ligne(t);
  d.FichierListing.Ecrit_Ligne("");
  // 4. The observation files, from the lines the reader kept when they are the files' own.
  if (!d.NomObservations.empty() && !Liste_Lecture(d, copies, avancement ? &*avancement : nullptr)) {
    Etat_Liste e(d, copies, avancement ? &*avancement : nullptr);
    e.noms.reserve(static_cast<size_t>(d.NbPoints()));
    for (int32_t p = 1; p <= d.NbPoints(); ++p) e.noms.emplace(d.Points[p].Nom, p);
    Liste_Fichier(e, d.Observations_A_Ouvrir(), d.NomObservations);
  }
  if (ui) {
    avancement->Etape("copies des observations");
    Ecrit_Copies(d, *ui, copies);
  }
  // 5. The images and the frames.
  Liste_Modeles_Photo(d);
  Liste_Referentiels(d);
  if (avancement && avancement->Arret()) d.Fermeture_Demandee = true;
}

}  // namespace

void Liste_Residus(Donnees& d, Interface_Quilom& ui) {
  std::vector<Copie_Observations> copies;
  Passe(d, copies, &ui);
}

void Liste_Residus(Donnees& d, std::vector<Copie_Observations>& copies) { Passe(d, copies, nullptr); }
