/* A host built by hand, the way the README's recipe for a host on the
 * stand-ins says, with no build system: the compiler, the installed headers,
 * the stand-ins' header folder and the project's include folder, the loader
 * library. It loads the stand-ins of a build from their folder, each after
 * those it imports, makes a board, starts an applet library on it, asks its
 * name, finds FG_WIDTH's id by its name, sets and reads it on port 0, and
 * frees the applet and the board.
 *
 *   recipe_host <stand-in folder> <applet library>
 */
#include <stdint.h>
#include <stdio.h>

#include "velm/applet_exports.h"
#include "velm/errors.h"
#include "velm/info_keys.h"
#include "velm/parameter_values.h"
#include "velmsim/velmsim.h"

/* Any function's address; cast to its own type before a call. */
typedef void (*Function)(void);

#if defined(_WIN32)
#include <windows.h>
typedef HMODULE Library;
#define SEPARATOR "\\"
static const char* const standIns[] = {"velmrun.dll", "velmsim.dll", "velm_hw.dll", "velmsdk5.dll"};
static Library openLibrary(const char* path) { return LoadLibraryA(path); }
static Function findSymbol(Library library, const char* name) { return (Function)GetProcAddress(library, name); }
static const char* loaderMessage(void) { return "LoadLibraryA failed"; }
#else
#include <dlfcn.h>
typedef void* Library;
#define SEPARATOR "/"
static const char* const standIns[] = {"libvelmrun.so", "libvelmsim.so", "libvelm_hw.so", "libvelmsdk5.so"};
static Library openLibrary(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static Function findSymbol(Library library, const char* name) { return (Function)dlsym(library, name); }
static const char* loaderMessage(void) { return dlerror(); }
#endif

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s <stand-in folder> <applet library>\n", argv[0]);
    return 2;
  }
  /* 1. The stand-ins, each after the libraries it imports; velmsdk5 before
   * the applet, which uses the SDK library it finds loaded. */
  Library velmsim = NULL;
  for (int i = 0; i < 4; ++i) {
    char path[4096];
    snprintf(path, sizeof path, "%s" SEPARATOR "%s", argv[1], standIns[i]);
    Library library = openLibrary(path);
    if (library == NULL) {
      fprintf(stderr, "cannot load %s: %s\n", path, loaderMessage());
      return 1;
    }
    if (i == 1) {
      velmsim = library;
    }
  }
  /* 2. The board, by the types velmsim.h declares. */
  velmsim_createBoard_t createBoard = (velmsim_createBoard_t)findSymbol(velmsim, "velmsim_createBoard");
  velmsim_destroyBoard_t destroyBoard = (velmsim_destroyBoard_t)findSymbol(velmsim, "velmsim_destroyBoard");
  if (createBoard == NULL || destroyBoard == NULL) {
    fprintf(stderr, "velmsim lacks velmsim_createBoard or velmsim_destroyBoard\n");
    return 1;
  }
  /* 3. The applet and its exports. */
  const char* appletPath = argv[2];
  Library applet = openLibrary(appletPath);
  if (applet == NULL) {
    fprintf(stderr, "cannot load %s: %s\n", appletPath, loaderMessage());
    return 1;
  }
  Std_entry_t stdEntry = (Std_entry_t)findSymbol(applet, "Std_entry");
  Info_t info = (Info_t)findSymbol(applet, "Info");
  Fg_getParameterIdByName_applet_t idByName =
      (Fg_getParameterIdByName_applet_t)findSymbol(applet, "Fg_getParameterIdByName");
  Fg_setParameterWithType_applet_t set =
      (Fg_setParameterWithType_applet_t)findSymbol(applet, "Fg_setParameterWithType");
  Fg_getParameterWithType_applet_t get =
      (Fg_getParameterWithType_applet_t)findSymbol(applet, "Fg_getParameterWithType");
  Fg_FreeGrabber_applet_t freeGrabber = (Fg_FreeGrabber_applet_t)findSymbol(applet, "Fg_FreeGrabber");
  if (stdEntry == NULL || info == NULL || idByName == NULL || set == NULL || get == NULL || freeGrabber == NULL) {
    fprintf(stderr, "%s lacks an export\n", appletPath);
    return 1;
  }
  /* 4. The start on the board. */
  VelmDeviceHandle* board = createBoard();
  int32_t error = 0;
  VelmAppletObject* object = stdEntry(board, &error, 0);
  if (object == NULL) {
    fprintf(stderr, "start-up failed: %d\n", (int)error);
    return 1;
  }
  const char* name = NULL;
  const int32_t named = info(INFO_APPLET_NAME, 0, 0, NULL, &name);
  printf("started %s (Info: %d)\n", named == FGE_OK && name != NULL ? name : "?", (int)named);
  /* 5. A parameter by its name: its id, a value set and read back on port 0. */
  const int32_t id = idByName(&object, "FG_WIDTH");
  const uint32_t width = 1024;
  const int32_t setStatus = set(&object, id, &width, 0, PARAM_TYPE_UINT32);
  uint32_t read = 0;
  const int32_t getStatus = get(&object, id, &read, 0, PARAM_TYPE_UINT32);
  printf("FG_WIDTH: id %d, set %u: %d, read %u: %d\n", (int)id, (unsigned)width, (int)setStatus, (unsigned)read,
         (int)getStatus);
  const int32_t freed = freeGrabber(&object);
  const int32_t destroyed = destroyBoard(board);
  printf("Fg_FreeGrabber: %d, velmsim_destroyBoard: %d\n", (int)freed, (int)destroyed);
  return setStatus == FGE_OK && getStatus == FGE_OK && read == width && freed == FGE_OK && destroyed == 0 ? 0 : 1;
}
