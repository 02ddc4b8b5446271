/*
 * A keyboard for weston's headless backend, loaded into the compositor as a module
 * (weston --modules=teclado_weston.so), for the end-to-end suite on Wayland.
 *
 * Keys go in as a physical keyboard's do: evdev key codes notified to a seat of the
 * compositor's own, whose xkb state weston keeps itself (Shift and AltGr held, a dead key,
 * Caps Lock locking at the press and unlocking at the release), with the keymap weston
 * compiled from its weston.ini (the Spanish layout). A client of the protocol-level
 * keyboards (wtype's virtual keyboard) would send a keymap of its own and a made-up code
 * per character instead, which no typist's keyboard does.
 *
 * The test talks to it over a Unix socket in the compositor's private runtime folder
 * (ZENTIPO_TECLADO names it), one line a command, one line an answer:
 *
 *   teclas MS CHORD...   presses each chord (xdotool's names: "shift+dead_acute",
 *                        "ISO_Level3_Shift+2", "Caps_Lock"), its keys down in order, held
 *                        MS milliseconds and up in reverse as the next goes down; "ok" once
 *                        the last is up
 *   bloqueos             "CAPS NUM": the Caps Lock and Num Lock lamps of the keyboard
 *   mascaras             "LOCK NUM": the modifier masks the two locks set, from the keymap
 *   foto PATH            the output as a binary PPM file; "ok"
 *
 * ZENTIPO_VIGIA names a descriptor the test holds the other end of: when it closes (the
 * test ended, however it ended) the compositor exits.
 */
#define _GNU_SOURCE /* accept4 */
#include <errno.h>
#include <fcntl.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <libweston/libweston.h>
#include <weston.h>
#include <xkbcommon/xkbcommon.h>

/* libweston exports these to its backends without installing their header (weston 10's
 * libweston/backend.h and libweston-internal.h); the module is one more input backend. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec, const char *seat_name);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void weston_seat_release(struct weston_seat *seat);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

#define MAX_TECLAS 4096
#define EVDEV_A_XKB 8

struct teclado {
	struct weston_compositor *compositor;
	struct weston_seat seat;
	struct wl_listener destruye;

	int escucha;
	struct wl_event_source *fuente_escucha;
	int cliente;
	struct wl_event_source *fuente_cliente;
	char linea[16384];
	size_t lleno;

	int vigia;
	struct wl_event_source *fuente_vigia;

	/* the chords waiting to be played: key codes, 0 between chords; the one held down
	 * now is cola[abajo, pos - 1) */
	uint32_t cola[MAX_TECLAS];
	size_t n, pos, abajo;
	int retardo;
	bool tocando;
	struct wl_event_source *reloj;
};

static void
responde(struct teclado *t, const char *texto)
{
	if (t->cliente < 0)
		return;
	size_t largo = strlen(texto);
	while (largo > 0) {
		ssize_t n = write(t->cliente, texto, largo);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return;
		texto += n;
		largo -= (size_t)n;
	}
}

static struct xkb_keymap *
mapa(struct teclado *t)
{
	return t->seat.keyboard_state->xkb_info->keymap;
}

/* The key a typist presses for a key name: the key that has the symbol on its first level
 * in the first group, the lowest code first (Shift_L before Shift_R). AltGr is the right Alt
 * key a Spanish keyboard has, not the spare level-three key the keymap also defines. */
static uint32_t
codigo_de(struct teclado *t, const char *nombre)
{
	static const struct {
		const char *alias, *simbolo;
	} alias[] = {
		{ "shift", "Shift_L" }, { "ctrl", "Control_L" }, { "alt", "Alt_L" },
		{ "super", "Super_L" },
	};
	for (size_t i = 0; i < sizeof alias / sizeof alias[0]; i++)
		if (strcasecmp(nombre, alias[i].alias) == 0)
			nombre = alias[i].simbolo;

	xkb_keysym_t buscado = xkb_keysym_from_name(nombre, XKB_KEYSYM_NO_FLAGS);
	if (buscado == XKB_KEY_NoSymbol)
		buscado = xkb_keysym_from_name(nombre, XKB_KEYSYM_CASE_INSENSITIVE);
	if (buscado == XKB_KEY_NoSymbol)
		return 0;
	struct xkb_keymap *km = mapa(t);
	if (buscado == XKB_KEY_ISO_Level3_Shift) {
		xkb_keycode_t ralt = xkb_keymap_key_by_name(km, "RALT");
		if (ralt != XKB_KEYCODE_INVALID)
			return ralt - EVDEV_A_XKB;
	}
	for (xkb_keycode_t k = xkb_keymap_min_keycode(km); k <= xkb_keymap_max_keycode(km); k++) {
		const xkb_keysym_t *simbolos;
		int n = xkb_keymap_key_get_syms_by_level(km, k, 0, 0, &simbolos);
		for (int i = 0; i < n; i++)
			if (simbolos[i] == buscado && k >= EVDEV_A_XKB)
				return k - EVDEV_A_XKB;
	}
	return 0;
}

static void
pulsa(struct teclado *t, uint32_t codigo, enum wl_keyboard_key_state estado)
{
	struct timespec ahora;
	weston_compositor_get_time(&ahora);
	notify_key(&t->seat, &ahora, codigo, estado, STATE_UPDATE_AUTOMATIC);
}

/* At each tick the chord held since the last one comes up and the next goes down, as a
 * typist's fingers roll from key to key: each key is held for the pace, which is what lets
 * a menu opened by Alt+R take the keyboard before R is up (a popup is granted to the serial
 * of the press that opened it). After the last chord comes up, the answer. */
static int
toca(void *datos)
{
	struct teclado *t = datos;
	for (size_t i = t->pos > 0 ? t->pos - 1 : 0; i > t->abajo; i--)
		pulsa(t, t->cola[i - 1], WL_KEYBOARD_KEY_STATE_RELEASED);
	if (t->pos >= t->n) {
		t->tocando = false;
		responde(t, "ok\n");
		return 0;
	}
	t->abajo = t->pos;
	while (t->pos < t->n && t->cola[t->pos] != 0)
		pulsa(t, t->cola[t->pos++], WL_KEYBOARD_KEY_STATE_PRESSED);
	t->pos++; /* the chord's end */
	wl_event_source_timer_update(t->reloj, t->retardo > 0 ? t->retardo : 1);
	return 0;
}

static void
teclas(struct teclado *t, char *resto)
{
	if (t->tocando) {
		responde(t, "error: keys still playing\n");
		return;
	}
	char *fin;
	long retardo = strtol(resto, &fin, 10);
	if (fin == resto || retardo < 0) {
		responde(t, "error: teclas MS CHORD...\n");
		return;
	}
	t->retardo = (int)retardo;
	t->n = t->pos = t->abajo = 0;
	char *guarda1, *guarda2;
	for (char *acorde = strtok_r(fin, " \t", &guarda1); acorde; acorde = strtok_r(NULL, " \t", &guarda1)) {
		for (char *nombre = strtok_r(acorde, "+", &guarda2); nombre; nombre = strtok_r(NULL, "+", &guarda2)) {
			uint32_t codigo = codigo_de(t, nombre);
			if (codigo == 0 || t->n + 2 > MAX_TECLAS) {
				char error[300];
				snprintf(error, sizeof error, "error: no key for %s\n", nombre);
				t->n = 0;
				responde(t, error);
				return;
			}
			t->cola[t->n++] = codigo;
		}
		t->cola[t->n++] = 0;
	}
	t->tocando = true;
	toca(t);
}

static void
bloqueos(struct teclado *t)
{
	struct weston_keyboard *k = t->seat.keyboard_state;
	struct xkb_state *estado = k->xkb_state.state;
	char texto[64];
	snprintf(texto, sizeof texto, "%d %d\n",
		 xkb_state_led_name_is_active(estado, XKB_LED_NAME_CAPS) > 0,
		 xkb_state_led_name_is_active(estado, XKB_LED_NAME_NUM) > 0);
	responde(t, texto);
}

/* The masks the serialized modifier state shows for each lock, read from the keymap by
 * pressing the lock key on a state of our own: a virtual modifier such as NumLock is sent
 * as the real modifier the keymap binds it to. */
static uint32_t
mascara_de(struct teclado *t, const char *tecla)
{
	uint32_t codigo = codigo_de(t, tecla);
	if (codigo == 0)
		return 0;
	struct xkb_state *estado = xkb_state_new(mapa(t));
	if (!estado)
		return 0;
	xkb_state_update_key(estado, codigo + EVDEV_A_XKB, XKB_KEY_DOWN);
	xkb_state_update_key(estado, codigo + EVDEV_A_XKB, XKB_KEY_UP);
	uint32_t mascara = xkb_state_serialize_mods(estado, XKB_STATE_MODS_LOCKED);
	xkb_state_unref(estado);
	return mascara;
}

static void
mascaras(struct teclado *t)
{
	char texto[64];
	snprintf(texto, sizeof texto, "%u %u\n", mascara_de(t, "Caps_Lock"), mascara_de(t, "Num_Lock"));
	responde(t, texto);
}

static void
foto(struct teclado *t, const char *ruta)
{
	struct weston_compositor *c = t->compositor;
	struct weston_output *salida = NULL;
	wl_list_for_each(salida, &c->output_list, link)
		break;
	if (!salida || &salida->link == &c->output_list || !salida->current_mode) {
		responde(t, "error: no output\n");
		return;
	}
	const int ancho = salida->current_mode->width, alto = salida->current_mode->height;
	uint32_t *pixeles = malloc((size_t)ancho * alto * 4);
	FILE *f = pixeles ? fopen(ruta, "wb") : NULL;
	if (!f || c->renderer->read_pixels(salida, PIXMAN_a8r8g8b8, pixeles, 0, 0, ancho, alto) < 0) {
		if (f)
			fclose(f);
		free(pixeles);
		responde(t, "error: cannot read the output\n");
		return;
	}
	const int volteada = (c->capabilities & WESTON_CAP_CAPTURE_YFLIP) != 0;
	fprintf(f, "P6\n%d %d\n255\n", ancho, alto);
	for (int y = 0; y < alto; y++) {
		const uint32_t *fila = pixeles + (size_t)(volteada ? alto - 1 - y : y) * ancho;
		for (int x = 0; x < ancho; x++) {
			const unsigned char rgb[3] = { (fila[x] >> 16) & 0xff, (fila[x] >> 8) & 0xff, fila[x] & 0xff };
			fwrite(rgb, 1, 3, f);
		}
	}
	fclose(f);
	free(pixeles);
	responde(t, "ok\n");
}

static void
orden(struct teclado *t, char *linea)
{
	if (strncmp(linea, "teclas ", 7) == 0)
		teclas(t, linea + 7);
	else if (strcmp(linea, "bloqueos") == 0)
		bloqueos(t);
	else if (strcmp(linea, "mascaras") == 0)
		mascaras(t);
	else if (strncmp(linea, "foto ", 5) == 0)
		foto(t, linea + 5);
	else
		responde(t, "error: unknown command\n");
}

static void
cierra_cliente(struct teclado *t)
{
	if (t->fuente_cliente)
		wl_event_source_remove(t->fuente_cliente);
	t->fuente_cliente = NULL;
	if (t->cliente >= 0)
		close(t->cliente);
	t->cliente = -1;
	t->lleno = 0;
}

static int
lee_cliente(int fd, uint32_t mascara, void *datos)
{
	struct teclado *t = datos;
	(void)mascara;
	ssize_t n = read(fd, t->linea + t->lleno, sizeof t->linea - 1 - t->lleno);
	if (n <= 0) {
		if (n < 0 && (errno == EINTR || errno == EAGAIN))
			return 0;
		cierra_cliente(t);
		return 0;
	}
	t->lleno += (size_t)n;
	t->linea[t->lleno] = '\0';
	char *salto;
	while (t->cliente >= 0 && (salto = strchr(t->linea, '\n'))) {
		*salto = '\0';
		orden(t, t->linea);
		if (t->cliente < 0)
			break;
		size_t usado = (size_t)(salto + 1 - t->linea);
		memmove(t->linea, salto + 1, t->lleno - usado + 1);
		t->lleno -= usado;
	}
	if (t->lleno == sizeof t->linea - 1) {
		responde(t, "error: line too long\n");
		cierra_cliente(t);
	}
	return 0;
}

static int
acepta(int fd, uint32_t mascara, void *datos)
{
	struct teclado *t = datos;
	(void)mascara;
	int nuevo = accept4(fd, NULL, NULL, SOCK_CLOEXEC);
	if (nuevo < 0)
		return 0;
	/* one test at a time: a new connection takes over from the last */
	cierra_cliente(t);
	t->cliente = nuevo;
	t->fuente_cliente = wl_event_loop_add_fd(wl_display_get_event_loop(t->compositor->wl_display),
						 nuevo, WL_EVENT_READABLE, lee_cliente, t);
	return 0;
}

static int
vigia_cerrado(int fd, uint32_t mascara, void *datos)
{
	struct teclado *t = datos;
	(void)fd;
	(void)mascara;
	weston_log("teclado_weston: the test is gone, closing\n");
	wl_event_source_remove(t->fuente_vigia);
	t->fuente_vigia = NULL;
	weston_compositor_exit(t->compositor);
	return 0;
}

static void
destruye(struct wl_listener *oyente, void *datos)
{
	struct teclado *t = wl_container_of(oyente, t, destruye);
	(void)datos;
	cierra_cliente(t);
	if (t->fuente_escucha)
		wl_event_source_remove(t->fuente_escucha);
	if (t->fuente_vigia)
		wl_event_source_remove(t->fuente_vigia);
	if (t->reloj)
		wl_event_source_remove(t->reloj);
	if (t->escucha >= 0)
		close(t->escucha);
	weston_seat_release(&t->seat);
	wl_list_remove(&t->destruye.link);
	free(t);
}

WL_EXPORT int
wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
	(void)argc;
	(void)argv;
	const char *ruta = getenv("ZENTIPO_TECLADO");
	const char *vigia = getenv("ZENTIPO_VIGIA");
	struct sockaddr_un direccion = { .sun_family = AF_UNIX };
	if (!ruta || strlen(ruta) >= sizeof direccion.sun_path) {
		weston_log("teclado_weston: ZENTIPO_TECLADO must name the socket to listen on\n");
		return -1;
	}
	struct teclado *t = calloc(1, sizeof *t);
	if (!t)
		return -1;
	t->compositor = compositor;
	t->cliente = t->escucha = -1;
	weston_seat_init(&t->seat, compositor, "teclado-es");
	if (weston_seat_init_keyboard(&t->seat, NULL) < 0) {
		weston_log("teclado_weston: no keyboard\n");
		weston_seat_release(&t->seat);
		free(t);
		return -1;
	}
	t->destruye.notify = destruye;
	wl_signal_add(&compositor->destroy_signal, &t->destruye);

	struct wl_event_loop *bucle = wl_display_get_event_loop(compositor->wl_display);
	t->reloj = wl_event_loop_add_timer(bucle, toca, t);
	strcpy(direccion.sun_path, ruta);
	unlink(ruta);
	t->escucha = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (t->escucha < 0 || bind(t->escucha, (struct sockaddr *)&direccion, sizeof direccion) < 0
	    || listen(t->escucha, 4) < 0) {
		weston_log("teclado_weston: cannot listen on %s: %s\n", ruta, strerror(errno));
		return -1;
	}
	t->fuente_escucha = wl_event_loop_add_fd(bucle, t->escucha, WL_EVENT_READABLE, acepta, t);
	if (vigia) {
		t->vigia = atoi(vigia);
		fcntl(t->vigia, F_SETFD, FD_CLOEXEC);
		t->fuente_vigia = wl_event_loop_add_fd(bucle, t->vigia, WL_EVENT_READABLE, vigia_cerrado, t);
	}
	weston_log("teclado_weston: listening on %s\n", ruta);
	return 0;
}
