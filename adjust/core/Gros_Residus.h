// A list of the 20 largest residuals of the last residual listing: measure numbers in
// decreasing order of the absolute value of their residual.
#pragma once

#include <array>
#include <cstdint>

struct Liste_Gros_Residus {
  int32_t Nombre = 0;
  std::array<int32_t, 20> Numeros{};
  void Vide() {
    Nombre = 0;
    Numeros.fill(0);
  }
  // Inserts measure `numero` whose value is `valeur` (|valeur| compared with the entries'
  // values given by `valeur_de`). An equal value goes after the entries already there; a
  // value that compares with nothing (not a number) goes to the end.
  template <class F>
  void Insere(int32_t numero, float valeur, F valeur_de);
};

template <class F>
void Liste_Gros_Residus::Insere(int32_t numero, float valeur, F valeur_de) {
  const float v = valeur < 0 ? -valeur : valeur;
  int32_t p = 1;
  while (p <= Nombre) {
    float e = valeur_de(Numeros[p - 1]);
    if ((e < 0 ? -e : e) < v) break;
    ++p;
  }
  if (p > 20) return;
  if (Nombre < 20) ++Nombre;
  for (int32_t k = Nombre; k > p; --k) Numeros[k - 1] = Numeros[k - 2];
  Numeros[p - 1] = numero;
}
