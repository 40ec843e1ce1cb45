/*
 * Converts measurements to and from the fixed 204-byte field-book record, and writes or reads
 * whole field-book files. Ecriture and Lecture put each field at a fixed offset in little-endian
 * byte order. Encode_Mesure and Decode_Mesure use them with the same offsets, and both angle
 * blocks go through the shared Ecrit_Angle and Lit_Angle. EnregistreImprime checks the target with
 * Carnet::Accepte_Sortie and then encodes each measurement node in tree order. ChargeImprime
 * decodes one record after another, stops at the first bad one, adds each good record under its
 * station, and then rebuilds the entry form with Reprend_Formulaire.
 */
#include "Imprime.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <system_error>

#include "Cp1252.h"
#include "Fichiers.h"
#include "Formate.h"
#include "Saisie.h"

namespace {

// Little-endian fields at fixed offsets, whatever the machine's byte order.
class Ecriture {
 public:
  // Holds a reference to the output array and writes with no range check, so every offset plus its
  // width must stay within Taille_Enregistrement. The last field (200, 4 bytes) ends exactly at
  // 204.
  explicit Ecriture(std::array<uint8_t, Taille_Enregistrement>& o) : o_(o) {}
  void Octets(size_t a, const uint8_t* p, size_t n) { std::memcpy(o_.data() + a, p, n); }
  template <size_t N>
  void Octets(size_t a, const std::array<uint8_t, N>& t) { Octets(a, t.data(), N); }
  void Entier(size_t a, uint32_t v) {
    // Byte i takes bits 8i to 8i+7, so 0x01020304 written at a gives the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i) o_[a + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  // The float's bit pattern is stored unchanged, so NaN and infinity survive encoding;
  // Decode_Mesure is where such values are refused.
  void Flottant(size_t a, float v) { Entier(a, std::bit_cast<uint32_t>(v)); }
  void Double(size_t a, double v) {
    uint64_t b = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) o_[a + i] = static_cast<uint8_t>(b >> (8 * i));
  }
  // In this layout an Etendu takes 10 bytes, as the offsets +0 and +10 of the two angle readings
  // show.
  void Etendu_(size_t a, const Etendu& e) { Octets(a, e.Octets()); }
  // Booleans are written 0 or 1, whatever non-zero byte a loaded record held.
  template <size_t N>
  void Booleens(size_t a, const std::array<uint8_t, N>& t) {
    for (size_t i = 0; i < N; ++i) o_[a + i] = t[i] != 0 ? 1 : 0;
  }
  // A name takes 9 bytes: the length at a, then the characters from a+1. This is why the padding
  // after each name starts at 9 and at 33.
  void Nom(size_t a, const Nom_Court& n) {
    o_[a] = n.Longueur;
    Octets(a + 1, n.Caracteres);
  }

 private:
  std::array<uint8_t, Taille_Enregistrement>& o_;
};

class Lecture {
 public:
  // Reads from a raw pointer, so the caller must provide at least Taille_Enregistrement readable
  // bytes.
  explicit Lecture(const uint8_t* o) : o_(o) {}
  template <size_t N>
  void Octets(size_t a, std::array<uint8_t, N>& t) const { std::memcpy(t.data(), o_ + a, N); }
  uint32_t Entier(size_t a) const {
    uint32_t v = 0;
    // Mirrors Ecriture::Entier: byte i is shifted left by 8i, so 04 03 02 01 reads back as
    // 0x01020304.
    for (int i = 0; i < 4; ++i) v |= uint32_t{o_[a + i]} << (8 * i);
    return v;
  }
  float Flottant(size_t a) const { return std::bit_cast<float>(Entier(a)); }
  double Double(size_t a) const {
    uint64_t b = 0;
    for (int i = 0; i < 8; ++i) b |= uint64_t{o_[a + i]} << (8 * i);
    return std::bit_cast<double>(b);
  }
  Etendu Etendu_(size_t a) const { return Etendu::Des_Octets(o_ + a); }
  void Nom(size_t a, Nom_Court& n) const {
    n.Longueur = o_[a];
    // Copies all 8 character bytes whatever Longueur says. Decode_Mesure rejects lengths over 8
    // before this is reached.
    std::memcpy(n.Caracteres.data(), o_ + a + 1, 8);
  }

 private:
  const uint8_t* o_;
};

// The two angle blocks share their layout, 48 bytes from `a`.
void Ecrit_Angle(Ecriture& e, size_t a, const TLectureAngle& b) {
  // Block layout: readings at +0 and +10, padding at +20, mean at +24, two read flags at +34,
  // precisions at +36 and +40, reference flag at +44, padding from +45. The V block at 92 thus
  // ends just before the distances at 140.
  e.Etendu_(a, b.Lect[0]);
  e.Etendu_(a + 10, b.Lect[1]);
  e.Octets(a + 20, b.Bourrage1);
  e.Etendu_(a + 24, b.Moy);
  e.Booleens(a + 34, b.Lu);
  e.Flottant(a + 36, b.PrecInstr);
  e.Flottant(a + 40, b.PrecPoint);
  // Reference is wrapped in a one-byte array so that it is written as 0 or 1, like the read flags.
  e.Booleens(a + 44, std::array<uint8_t, 1>{b.Reference});
  e.Octets(a + 45, b.Bourrage2);
}

void Lit_Angle(const Lecture& l, size_t a, TLectureAngle& b) {
  b.Lect[0] = l.Etendu_(a);
  b.Lect[1] = l.Etendu_(a + 10);
  l.Octets(a + 20, b.Bourrage1);
  b.Moy = l.Etendu_(a + 24);
  l.Octets(a + 34, b.Lu);
  b.PrecInstr = l.Flottant(a + 36);
  b.PrecPoint = l.Flottant(a + 40);
  // Reference is kept raw, so any non-zero byte stays; only encoding brings it back to 1.
  std::array<uint8_t, 1> ref;
  l.Octets(a + 44, ref);
  b.Reference = ref[0];
  l.Octets(a + 45, b.Bourrage2);
}

// An extended value that the program can compute with: finite, and within the range of a
// double.
bool Nombre(const Etendu& e) { return e.Fini() && std::isfinite(e.Valeur()); }

// When Une_Lecture() is false, the block passes whatever bytes it holds. Otherwise each present
// reading, the mean and both precisions must be finite.
bool Angle_Fini(const TLectureAngle& b) {
  if (!b.Une_Lecture()) return true;
  for (int i = 0; i < 2; ++i)
    if (b.Present(i) && !Nombre(b.Lect[i])) return false;
  return Nombre(b.Moy) && std::isfinite(b.PrecInstr) && std::isfinite(b.PrecPoint);
}

}  // namespace

std::array<uint8_t, Taille_Enregistrement> Encode_Mesure(const TMesure& m) {
  // Starts zeroed; every field below is then written at its own offset.
  std::array<uint8_t, Taille_Enregistrement> o{};
  Ecriture e(o);
  e.Nom(0, m.InfoStation.NomStation);
  e.Octets(9, m.InfoStation.Bourrage);
  e.Flottant(12, m.InfoStation.HApp);
  e.Double(16, m.InfoStation.DateObs);
  e.Nom(24, m.InfoVisee.NomVise);
  e.Octets(33, m.InfoVisee.Bourrage);
  e.Flottant(36, m.InfoVisee.HVise);
  e.Octets(40, m.InfoVisee.Reserve);
  Ecrit_Angle(e, 44, m.Hz);
  Ecrit_Angle(e, 92, m.V);
  const TLectureDist& d = m.Distances;
  for (int i = 0; i < 3; ++i) e.Etendu_(140 + 10 * i, d.Lect[i]);
  e.Octets(170, d.Bourrage1);
  e.Etendu_(172, d.Moy);
  e.Booleens(182, d.Lu);
  e.Octets(185, d.Bourrage2);
  e.Flottant(188, d.PrecCste);
  e.Flottant(192, d.PrecPpm);
  e.Flottant(196, d.ConstPrisme);
  // The signed type is stored as its 32-bit pattern, so -1 becomes FF FF FF FF; Decode_Mesure
  // casts it back to int32_t.
  e.Entier(200, static_cast<uint32_t>(d.TypeDist));
  return o;
}

bool Decode_Mesure(const uint8_t* octets, TMesure& m, std::string& raison) {
  Lecture l(octets);
  // The raw length bytes at 0 and 24 are checked before anything is copied. A station length of 12
  // gives "longueur de nom 12 (8 au plus)"; when both lengths are bad, the station's is the one
  // reported.
  if (octets[0] > 8 || octets[24] > 8) {
    raison = "longueur de nom " + std::to_string(octets[0] > 8 ? octets[0] : octets[24]) + " (8 au plus)";
    return false;
  }
  // Decoding goes into the local r, so a rejected record leaves m exactly as it was.
  TMesure r;
  l.Nom(0, r.InfoStation.NomStation);
  l.Octets(9, r.InfoStation.Bourrage);
  r.InfoStation.HApp = l.Flottant(12);
  r.InfoStation.DateObs = l.Double(16);
  l.Nom(24, r.InfoVisee.NomVise);
  l.Octets(33, r.InfoVisee.Bourrage);
  r.InfoVisee.HVise = l.Flottant(36);
  l.Octets(40, r.InfoVisee.Reserve);
  Lit_Angle(l, 44, r.Hz);
  Lit_Angle(l, 92, r.V);
  TLectureDist& d = r.Distances;
  for (int i = 0; i < 3; ++i) d.Lect[i] = l.Etendu_(140 + 10 * i);
  l.Octets(170, d.Bourrage1);
  d.Moy = l.Etendu_(172);
  l.Octets(182, d.Lu);
  l.Octets(185, d.Bourrage2);
  d.PrecCste = l.Flottant(188);
  d.PrecPpm = l.Flottant(192);
  d.ConstPrisme = l.Flottant(196);
  d.TypeDist = static_cast<int32_t>(l.Entier(200));
  // Only -1, 0 and 1 pass: FF FF FF FF decodes to -1 and is accepted, while 02 00 00 00 is
  // refused.
  if (d.TypeDist < -1 || d.TypeDist > 1) {
    raison = "type de distance " + std::to_string(d.TypeDist) + " (0, 1 ou -1)";
    return false;
  }
  // Readings whose flag is clear mean nothing and are kept as they are; what the record
  // says it holds must be a number.
  bool fini = std::isfinite(r.InfoStation.HApp) && std::isfinite(r.InfoVisee.HVise) && Angle_Fini(r.Hz) &&
              Angle_Fini(r.V);
  // As with the angle blocks, distance values are checked only when at least one reading is
  // flagged.
  if (d.Une_Lecture()) {
    for (int i = 0; i < 3; ++i)
      if (d.Present(i) && !Nombre(d.Lect[i])) fini = false;
    if (!Nombre(d.Moy) || !std::isfinite(d.PrecCste) || !std::isfinite(d.PrecPpm) || !std::isfinite(d.ConstPrisme))
      fini = false;
  }
  if (!fini) {
    raison = "valeur non numérique";
    return false;
  }
  // The record reaches m only here, after every check has passed.
  CopieMesure(m, r);
  return true;
}

// Garde.Remplacerait refuses a target that is a file of the other kind written in this sitting,
// and the message depends on sorte. An existing file then needs the user's confirmation. If
// exists() fails, it returns false, so no question is asked.
bool Carnet::Accepte_Sortie(Interface_Carnex& ui, const std::filesystem::path& chemin, Sorte_Fichier sorte) {
  const std::string refus = Garde.Remplacerait(chemin, sorte, sorte == Fichier_Imprime ? rsimprimesurexport : rsexportsurimprime);
  if (!refus.empty()) {
    ui.Boite_Message(refus);
    return false;
  }
  std::error_code ec;
  return !std::filesystem::exists(chemin, ec) ||
         ui.Confirmation(plateforme::Formate(plateforme::Question_Remplacement, {chemin.lexically_normal().string()}));
}

// Station nodes are skipped, so the file holds only measurements, back to back, in Parcours order.
bool EnregistreImprime(Carnet& c, Interface_Carnex& ui, const std::filesystem::path& chemin) {
  if (!c.Accepte_Sortie(ui, chemin, Fichier_Imprime)) return false;
  const std::string nom = plateforme::Nom_Complet({}, chemin.string());
  plateforme::Fichier_Sortie f;
  if (!f.Cree(chemin)) {
    ui.Boite_Message("Impossible de créer le fichier " + nom);
    return false;
  }
  c.ListeMesures.Parcours([&](const Noeud& n) {
    if (n.Est_Station()) return;
    auto o = Encode_Mesure(*n.Mesure);
    f.Ecrit(std::string_view(reinterpret_cast<const char*>(o.data()), o.size()));
  });
  // Write errors are taken from Ferme. The saved flag and the guard change only after it succeeds,
  // so a failed save leaves the book marked unsaved.
  if (!f.Ferme()) {
    ui.Boite_Message("Erreur d'écriture du fichier " + nom + " : il n'a pas été remplacé");
    return false;
  }
  c.ImprimeEnregistre = true;
  // Records this path as a field-book output, so a later export onto it is refused with
  // rsimprimesurexport.
  c.Garde.Sortie(chemin, Fichier_Imprime, rsimprimesurexport);
  return true;
}

bool ChargeImprime(Carnet& c, Interface_Carnex& ui, const std::filesystem::path& chemin) {
  const std::string nom = plateforme::Nom_Complet({}, chemin.string());
  std::string contenu;
  if (!plateforme::Lit_Tout(chemin, contenu)) {
    ui.Boite_Message("Impossible de lire le fichier " + nom);
    return false;
  }
  // A field book of this sitting: no export may replace it.
  c.Garde.Lit(chemin, Fichier_Imprime);
  // Later dialogs start in the folder of the file just read.
  c.Repertoire = plateforme::Partie_Dossier(nom);
  // Taken before anything is added. Appending to a non-empty tree makes the book unsaved (see
  // below), while loading into an empty tree leaves the flag as it was.
  const bool ajout = !c.ListeMesures.Vide();
  std::string erreur;
  // Only whole records are decoded: 410 bytes give 2 records and a 2-byte remainder, which is
  // reported after the loop.
  const size_t entiers = contenu.size() / Taille_Enregistrement;
  size_t lus = 0;
  for (; lus < entiers; ++lus) {
    TMesure r;
    std::string raison;
    // The first bad record stops the loop. The records before it stay in the tree, and lus then
    // counts exactly those.
    if (!Decode_Mesure(reinterpret_cast<const uint8_t*>(contenu.data()) + lus * Taille_Enregistrement, r, raison)) {
      erreur = "Erreur de lecture du fichier " + nom + ", enregistrement " + std::to_string(lus + 1) + " : " + raison;
      break;
    }
    // Names are stored in the file as CP1252 and converted to UTF-8 before they become point names
    // and node texts.
    const std::string station = plateforme::Cp1252_Vers_Utf8(r.InfoStation.NomStation.Texte());
    const std::string vise = plateforme::Cp1252_Vers_Utf8(r.InfoVisee.NomVise.Texte());
    c.ListePoints.Ajoute(station);
    c.ListePoints.Ajoute(vise);
    auto m = std::make_unique<TMesure>();
    CopieMesure(*m, r);
    // Station_De reuses the current station node only while the name stays the current one. A
    // station that comes back after another station therefore gets a new node.
    c.ListeMesures.Ajoute_Mesure(c.Station_De(station), vise, std::move(m));
  }
  // The truncation is reported only when no record failed, because after a break the remainder was
  // never reached.
  if (erreur.empty() && contenu.size() % Taille_Enregistrement != 0)
    erreur = "Le fichier " + nom + " est tronqué : " + std::to_string(contenu.size() % Taille_Enregistrement) +
             " octets après le dernier enregistrement complet (" + std::to_string(entiers) + ") n'ont pas été lus";
  if (c.NoeudStation) c.ListeMesures.Deplie(*c.NoeudStation, true);
  // The form no longer shows the measurement that was open: its edit ends, so that the
  // next validation cannot write the new buffer into it.
  c.EnModification = false;
  // The selection pointed into the old tree state; Reprend_Formulaire then rebuilds MesureCourante
  // from the form's texts.
  c.NoeudSelection = nullptr;
  Reprend_Formulaire(c);
  // lus > 0 means that something was actually appended.
  if (ajout && lus > 0) c.ImprimeEnregistre = false;
  if (!erreur.empty()) {
    ui.Boite_Message(erreur);
    return false;
  }
  return true;
}
