// The character count on any text against the literal step-by-step model of the tests:
// the one-pass count, the count kept by pieces (cut small, so that the text crosses many
// borders) and the run the pieces are summed from must all agree with it.
#include "comun.h"
#include "referencia_caracteres.h"

#include "practica/Caracteres.h"
#include "practica/ContadorCaracteres.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano)
{
    // the model rewrites the text once per CR: keep texts short enough to stay quick
    if (tamano > 4096)
        return 0;
    const QString texto = fuzz::utf16(datos, tamano);
    const qsizetype esperado = referencia::cuentaCaracteres(texto);

    const auto comprueba = [&](const char *que, qsizetype obtenido) {
        if (obtenido != esperado) {
            fuzz::muestra(texto);
            fuzz::falla(que, obtenido, esperado);
        }
    };
    comprueba("cuentaCaracteres", practica::cuentaCaracteres(texto));
    comprueba("recorre", practica::ContadorCaracteres::recorre(texto, practica::ContadorCaracteres::kInicio).cuenta);
    const qsizetype trozo = tamano > 0 ? 1 + datos[0] % 7 : 1;
    practica::ContadorCaracteres contador(trozo);
    contador.asigna(texto);
    comprueba("ContadorCaracteres", contador.cuenta());
    return 0;
}
