/* A tiny host of the installed applets, built by the README's CMakeLists.txt
 * as its my_host.c: loads the board software first (the libraries named on
 * the command line, each after those it imports, so that Windows finds them
 * loaded; one of them makes a board with velmsim_createBoard, as the
 * stand-ins do), then the Ostrel library the package names, starts it, asks
 * its name and parameter count and frees it; then opens every applet library
 * of the package's list and finds its entry. */
#include <stdint.h>
#include <stdio.h>

/* Any function's address; cast to its own type before a call. */
typedef void (*Function)(void);

#if defined(_WIN32)
#include <windows.h>
typedef HMODULE Library;
static Library openLibrary(const char* path) { return LoadLibraryA(path); }
static Function findSymbol(Library library, const char* name) { return (Function)GetProcAddress(library, name); }
static const char* loaderMessage(void) { return "LoadLibraryA failed"; }
#else
#include <dlfcn.h>
typedef void* Library;
static Library openLibrary(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static Function findSymbol(Library library, const char* name) { return (Function)dlsym(library, name); }
static const char* loaderMessage(void) { return dlerror(); }
#endif

#include "velm/ParameterNode.h"
#include "velm/applet_exports.h"
#include "velm/errors.h"
#include "velm/info_keys.h"
#include "velm/parameter_values.h"
#include "velmsim/velmsim.h"

/* appletPaths: every applet of the package, by a loop over VelmApplets_APPLETS. */
#include "applet_paths.h"

int main(int argc, char** argv) {
  velmsim_createBoard_t createBoard = NULL;
  for (int i = 1; i < argc; ++i) {
    Library library = openLibrary(argv[i]);
    if (library == NULL) {
      fprintf(stderr, "cannot load %s: %s\n", argv[i], loaderMessage());
      return 1;
    }
    if (createBoard == NULL) {
      createBoard = (velmsim_createBoard_t)findSymbol(library, "velmsim_createBoard");
    }
  }
  if (createBoard == NULL) {
    fprintf(stderr, "no board library among the arguments\n");
    return 1;
  }
  Library applet = openLibrary(OSTREL_PATH);
  if (applet == NULL) {
    fprintf(stderr, "cannot load %s: %s\n", OSTREL_PATH, loaderMessage());
    return 1;
  }
  Std_entry_t stdEntry = (Std_entry_t)findSymbol(applet, "Std_entry");
  Info_t info = (Info_t)findSymbol(applet, "Info");
  Fg_getNrOfParameter_applet_t count = (Fg_getNrOfParameter_applet_t)findSymbol(applet, "Fg_getNrOfParameter");
  Fg_FreeGrabber_applet_t freeGrabber = (Fg_FreeGrabber_applet_t)findSymbol(applet, "Fg_FreeGrabber");
  if (stdEntry == NULL || info == NULL || count == NULL || freeGrabber == NULL) {
    fprintf(stderr, "%s lacks an export\n", OSTREL_PATH);
    return 1;
  }
  int32_t error = 0;
  VelmAppletObject* object = stdEntry(createBoard(), &error, 0);
  if (object == NULL) {
    fprintf(stderr, "start-up failed: %d\n", (int)error);
    return 1;
  }
  const char* name = NULL;
  info(INFO_APPLET_NAME, 0, 0, NULL, &name);
  const int appletCount = (int)(sizeof appletPaths / sizeof appletPaths[0]);
  printf("package with %d applets; started %s with %d parameters\n", appletCount, name != NULL ? name : "?",
         (int)count(&object));
  const int32_t freed = freeGrabber(&object);
  printf("Fg_FreeGrabber: %d\n", (int)freed);
  int entered = 0;
  for (int i = 0; i < appletCount; ++i) {
    Library library = openLibrary(appletPaths[i]);
    if (library == NULL) {
      fprintf(stderr, "cannot load %s: %s\n", appletPaths[i], loaderMessage());
    } else if (findSymbol(library, "Std_entry") == NULL) {
      fprintf(stderr, "%s lacks Std_entry\n", appletPaths[i]);
    } else {
      ++entered;
    }
  }
  printf("%d of %d applet libraries of the package load\n", entered, appletCount);
  return freed == FGE_OK && entered == appletCount ? 0 : 1;
}
