/* Checks a GenICam document with a GenApi consumer that nobody here wrote:
 * Aravis parses it over a device of our own whose registers are plain memory
 * (no camera, no discovery, no socket). Every feature below "Root" is visited;
 * each readable one is read, each writable one written once with a value
 * inside its limits and read back, and every read and write must reach the
 * device. Every node reference of the document (pFeature, pValue, pPort) must
 * name an existing node: Aravis itself passes over dangling ones silently.
 *
 * Usage: genapi_check DOCUMENT.xml [EXPECTED_LISTING]
 * Prints one line per feature; with EXPECTED_LISTING the listing must equal
 * that file. Exit 0 when the document passes, 1 otherwise. */

#include <arv.h>
#include <stdio.h>
#include <string.h>

/* --- A device whose registers are bytes in memory --------------------------- */

#define MEMORY_TYPE_DEVICE (memory_device_get_type())
G_DECLARE_FINAL_TYPE(MemoryDevice, memory_device, MEMORY, DEVICE, ArvDevice)

struct _MemoryDevice {
  ArvDevice parent;
  /* Storing each byte as its value plus one keeps a written zero apart from the NULL that
     g_hash_table_lookup returns for a missing key; writing 0x00 stores 1, and writing 0xFF stores
     256. */
  GHashTable* bytes; /* address -> byte + 1; absent bytes read as 0 */
  /* Set by main after arv_gc_new returns; finalize does not release it, because main unrefs it
     itself. */
  ArvGc* genicam;
  /* Counted once per call, not per byte; the checks compare these counters before and after each
     access. */
  guint reads;
  guint writes;
};

G_DEFINE_TYPE(MemoryDevice, memory_device, ARV_TYPE_DEVICE)

static gboolean memory_device_read_memory(ArvDevice* device, guint64 address, guint32 size, void* buffer,
                                          GError** error) {
  MemoryDevice* self = MEMORY_DEVICE(device);
  guint8* out = buffer;
  (void)error;
  /* A 4-byte register read adds 1 here, not 4. */
  self->reads++;
  for (guint32 i = 0; i < size; i++) {
    /* Each byte has its own key, so reading 4 bytes at 0x10 looks up the keys 0x10 to 0x13,
       whatever sizes they were written with. */
    gpointer stored = g_hash_table_lookup(self->bytes, GSIZE_TO_POINTER((gsize)(address + i)));
    /* Undoes the plus one from the write; a key never written gives 0. */
    out[i] = stored != NULL ? (guint8)(GPOINTER_TO_SIZE(stored) - 1) : 0;
  }
  /* Every access succeeds and error is never set, so any failure the checks report comes from
     Aravis, not from this device. */
  return TRUE;
}

static gboolean memory_device_write_memory(ArvDevice* device, guint64 address, guint32 size, void* buffer,
                                           GError** error) {
  MemoryDevice* self = MEMORY_DEVICE(device);
  const guint8* in = buffer;
  (void)error;
  self->writes++;
  for (guint32 i = 0; i < size; i++) {
    /* The value is the byte plus one, so a 0x00 byte is still stored as a non-NULL pointer. */
    g_hash_table_insert(self->bytes, GSIZE_TO_POINTER((gsize)(address + i)), GSIZE_TO_POINTER((gsize)in[i] + 1));
  }
  return TRUE;
}

static gboolean memory_device_read_register(ArvDevice* device, guint64 address, guint32* value, GError** error) {
  /* The 4 bytes are copied straight into the guint32, so register values use host byte order, the
     same as register writes. */
  return memory_device_read_memory(device, address, sizeof *value, value, error);
}

static gboolean memory_device_write_register(ArvDevice* device, guint64 address, guint32 value, GError** error) {
  return memory_device_write_memory(device, address, sizeof value, &value, error);
}

/* Returns NULL until main has stored the parsed document. */
static ArvGc* memory_device_get_genicam(ArvDevice* device) { return MEMORY_DEVICE(device)->genicam; }

static void memory_device_init(MemoryDevice* self) {
  /* Keys and values are plain integers packed into pointers, so the table needs no destroy
     functions. */
  self->bytes = g_hash_table_new(g_direct_hash, g_direct_equal);
  self->genicam = NULL;
  self->reads = 0;
  self->writes = 0;
}

static void memory_device_finalize(GObject* object) {
  MemoryDevice* self = MEMORY_DEVICE(object);
  g_hash_table_unref(self->bytes);
  /* Chains up so that ArvDevice releases its own state after the byte table is gone. */
  G_OBJECT_CLASS(memory_device_parent_class)->finalize(object);
}

static void memory_device_class_init(MemoryDeviceClass* klass) {
  ArvDeviceClass* device_class = ARV_DEVICE_CLASS(klass);
  /* These overrides route every memory and register access that Aravis makes through the byte
     table above. */
  G_OBJECT_CLASS(klass)->finalize = memory_device_finalize;
  device_class->read_memory = memory_device_read_memory;
  device_class->write_memory = memory_device_write_memory;
  device_class->read_register = memory_device_read_register;
  device_class->write_register = memory_device_write_register;
  device_class->get_genicam = memory_device_get_genicam;
}

/* --- The walk -------------------------------------------------------------------- */

typedef struct {
  /* The parsed document, looked up by name during the walk. */
  ArvGc* genicam;
  /* Its read and write counters show whether an access reached memory. */
  MemoryDevice* device;
  /* One line per category or feature; it is printed and, if asked for, compared with the expected
     listing. */
  GString* listing;
  /* Any count above zero makes main exit with 1. */
  int problems;
} Check;

/* Clearing the error lets each caller pass the same GError pointer to the next Aravis call, which
   needs it to be NULL again. */
static void problem(Check* check, const char* feature, const char* what, GError** error) {
  fprintf(stderr, "genapi_check: %s: %s%s%s\n", feature, what, (error && *error) ? ": " : "",
          (error && *error) ? (*error)->message : "");
  check->problems++;
  if (error) g_clear_error(error);
}

/* An access of a feature must end in the device's memory, not in a value that
 * the parser keeps for a register it could not find. */
static void reached(Check* check, const char* feature, const char* what, guint before, guint after) {
  /* If the counter did not move, Aravis answered without touching the device. */
  if (after == before) problem(check, feature, what, NULL);
}

/* Any mode other than RO, WO and RW is listed as "undefined". */
static const char* access_text(ArvGcAccessMode mode) {
  switch (mode) {
    case ARV_GC_ACCESS_MODE_RO:
      return "RO";
    case ARV_GC_ACCESS_MODE_WO:
      return "WO";
    case ARV_GC_ACCESS_MODE_RW:
      return "RW";
    default:
      return "undefined";
  }
}

static void check_enumeration(Check* check, const char* name, ArvGcEnumeration* node, gboolean readable,
                              gboolean writable) {
  GError* error = NULL;
  /* Stays 0 when the feature cannot be read, so the entry chosen below is then the first one whose
     value is not 0. */
  gint64 current = 0;
  if (readable) {
    guint before = check->device->reads;
    current = arv_gc_enumeration_get_int_value(node, &error);
    if (error) problem(check, name, "read", &error);
    reached(check, name, "read did not reach the device", before, check->device->reads);
  }
  /* Written: the first entry other than the current value. */
  const char* chosen = NULL;
  /* Entries are listed in the order Aravis keeps them, each as name=value, e.g. " entries A=0
     B=1". */
  g_string_append(check->listing, " entries");
  for (const GSList* entry = arv_gc_enumeration_get_entries(node); entry != NULL; entry = entry->next) {
    const char* entry_name = arv_gc_feature_node_get_name(ARV_GC_FEATURE_NODE(entry->data));
    gint64 value = arv_gc_enum_entry_get_value(ARV_GC_ENUM_ENTRY(entry->data), &error);
    if (error) problem(check, name, "entry value", &error);
    g_string_append_printf(check->listing, " %s=%" G_GINT64_FORMAT, entry_name, value);
    /* With entries A=0 and B=1 and a current value of 0, B is chosen; if every entry equals the
       current value, nothing is chosen and nothing is written. */
    if (chosen == NULL && value != current) chosen = entry_name;
  }
  if (readable) g_string_append_printf(check->listing, " read=%" G_GINT64_FORMAT, current);
  /* The write goes by entry name, so it also checks that the name maps back to a value. */
  if (writable && chosen != NULL) {
    guint before = check->device->writes;
    arv_gc_enumeration_set_string_value(node, chosen, &error);
    if (error) problem(check, name, "write", &error);
    reached(check, name, "write did not reach the device", before, check->device->writes);
    g_string_append_printf(check->listing, " wrote=%s", chosen);
    if (readable) {
      const char* back = arv_gc_enumeration_get_string_value(node, &error);
      if (error) problem(check, name, "read back", &error);
      /* A NULL read-back counts as a difference. */
      if (back == NULL || strcmp(back, chosen) != 0) problem(check, name, "read back differs", NULL);
    }
  }
}

static void check_integer(Check* check, const char* name, ArvGcInteger* node, gboolean readable,
                          gboolean writable) {
  GError* error = NULL;
  /* Limits are listed for every integer, readable or not; a single error check follows all three
     calls. */
  gint64 min = arv_gc_integer_get_min(node, &error);
  gint64 max = arv_gc_integer_get_max(node, &error);
  gint64 inc = arv_gc_integer_get_inc(node, &error);
  if (error) problem(check, name, "limits", &error);
  g_string_append_printf(check->listing, " min=%" G_GINT64_FORMAT " max=%" G_GINT64_FORMAT " inc=%" G_GINT64_FORMAT,
                         min, max, inc);
  if (readable) {
    guint before = check->device->reads;
    gint64 value = arv_gc_integer_get_value(node, &error);
    if (error) problem(check, name, "read", &error);
    reached(check, name, "read did not reach the device", before, check->device->reads);
    g_string_append_printf(check->listing, " read=%" G_GINT64_FORMAT, value);
  }
  if (writable) {
    /* One step above the minimum, so that the value differs from empty memory. */
    gint64 value = (inc > 0 && max - min >= inc) ? min + inc : min;
    guint before = check->device->writes;
    arv_gc_integer_set_value(node, value, &error);
    if (error) problem(check, name, "write", &error);
    reached(check, name, "write did not reach the device", before, check->device->writes);
    g_string_append_printf(check->listing, " wrote=%" G_GINT64_FORMAT, value);
    if (readable) {
      gint64 back = arv_gc_integer_get_value(node, &error);
      if (error) problem(check, name, "read back", &error);
      /* The integer must come back exactly as written. */
      if (back != value) problem(check, name, "read back differs", NULL);
    }
  }
}

static void check_float(Check* check, const char* name, ArvGcFloat* node, gboolean readable, gboolean writable) {
  GError* error = NULL;
  /* Floats have no increment here, only limits. */
  double min = arv_gc_float_get_min(node, &error);
  double max = arv_gc_float_get_max(node, &error);
  if (error) problem(check, name, "limits", &error);
  g_string_append_printf(check->listing, " min=%.12g max=%.12g", min, max);
  if (readable) {
    guint before = check->device->reads;
    double value = arv_gc_float_get_value(node, &error);
    if (error) problem(check, name, "read", &error);
    reached(check, name, "read did not reach the device", before, check->device->reads);
    g_string_append_printf(check->listing, " read=%.12g", value);
  }
  if (writable) {
    guint before = check->device->writes;
    /* The maximum is written because it is the one value the limits are sure to allow at the top. */
    arv_gc_float_set_value(node, max, &error);
    if (error) problem(check, name, "write", &error);
    reached(check, name, "write did not reach the device", before, check->device->writes);
    g_string_append_printf(check->listing, " wrote=%.12g", max);
    if (readable) {
      double back = arv_gc_float_get_value(node, &error);
      if (error) problem(check, name, "read back", &error);
      /* Compared with !=, so any change through the register's storage counts as a difference. */
      if (back != max) problem(check, name, "read back differs", NULL);
    }
  }
}

static void check_string(Check* check, const char* name, ArvGcString* node, gboolean readable, gboolean writable) {
  GError* error = NULL;
  /* In C the doubled backslashes stand for single ones, so the stored text holds single
     backslashes. */
  static const char written[] = "C:\\luts\\gray.lut";
  gint64 max_length = arv_gc_string_get_max_length(node, &error);
  if (error) problem(check, name, "maximum length", &error);
  g_string_append_printf(check->listing, " length=%" G_GINT64_FORMAT, max_length);
  if (readable) {
    guint before = check->device->reads;
    const char* value = arv_gc_string_get_value(node, &error);
    if (error) problem(check, name, "read", &error);
    reached(check, name, "read did not reach the device", before, check->device->reads);
    /* A NULL value is listed as an empty string, so the listing stays comparable. */
    g_string_append_printf(check->listing, " read=\"%s\"", value ? value : "");
  }
  if (writable) {
    guint before = check->device->writes;
    arv_gc_string_set_value(node, written, &error);
    if (error) problem(check, name, "write", &error);
    reached(check, name, "write did not reach the device", before, check->device->writes);
    g_string_append_printf(check->listing, " wrote=\"%s\"", written);
    if (readable) {
      const char* back = arv_gc_string_get_value(node, &error);
      if (error) problem(check, name, "read back", &error);
      /* The string must come back exactly as written; NULL counts as a difference. */
      if (back == NULL || strcmp(back, written) != 0) problem(check, name, "read back differs", NULL);
    }
  }
}

/* Every node reference (pFeature, pValue, pPort) names an existing node. */
static void check_links(Check* check, ArvDomNode* node) {
  /* Walks the whole DOM depth-first, so references nested at any level are checked. */
  for (ArvDomNode* child = arv_dom_node_get_first_child(node); child != NULL;
       child = arv_dom_node_get_next_sibling(child)) {
    if (ARV_IS_GC_PROPERTY_NODE(child)) {
      const char* element = arv_dom_node_get_node_name(child);
      /* Any property element whose name starts with 'p' is treated as a reference; it is dangling
         when Aravis linked it to no node. */
      if (element[0] == 'p' && arv_gc_property_node_get_linked_node(ARV_GC_PROPERTY_NODE(child)) == NULL) {
        GError* error = NULL;
        /* The target text is wanted only for the message, so its error is dropped. */
        const char* target = arv_gc_property_node_get_string(ARV_GC_PROPERTY_NODE(child), &error);
        g_clear_error(&error);
        /* Names both the reference and the element that holds it, e.g. "pValue of a Integer names
           no node". */
        gchar* what = g_strdup_printf("%s of a %s names no node", element, arv_dom_node_get_node_name(node));
        /* The dangling target name stands where a feature name goes in the message. */
        problem(check, target ? target : "", what, NULL);
        g_free(what);
      }
    }
    /* Recurses into every child, property nodes included. */
    check_links(check, child);
  }
}

/* check_feature and check_category call each other, so one needs a declaration ahead of use. */
static void check_category(Check* check, const char* name, int depth);

static void check_feature(Check* check, const char* name, int depth) {
  /* A name listed in a category but defined nowhere ends up here. */
  ArvGcNode* node = arv_gc_get_node(check->genicam, name);
  if (node == NULL) {
    problem(check, name, "no such node", NULL);
    return;
  }
  if (ARV_IS_GC_CATEGORY(node)) {
    /* A nested category passes on its own depth; check_category lists its features one level
       deeper. */
    check_category(check, name, depth);
    return;
  }
  if (!ARV_IS_GC_FEATURE_NODE(node)) {
    problem(check, name, "not a feature", NULL);
    return;
  }
  ArvGcAccessMode mode = arv_gc_feature_node_get_actual_access_mode(ARV_GC_FEATURE_NODE(node));
  /* RO gives read only, WO write only, RW both; any other mode gives neither, but the feature is
     still listed. */
  gboolean readable = mode == ARV_GC_ACCESS_MODE_RO || mode == ARV_GC_ACCESS_MODE_RW;
  gboolean writable = mode == ARV_GC_ACCESS_MODE_WO || mode == ARV_GC_ACCESS_MODE_RW;
  const char* description = arv_gc_feature_node_get_description(ARV_GC_FEATURE_NODE(node));
  /* Only these four kinds are accepted; any other feature is reported and left out of the listing. */
  const char* kind = ARV_IS_GC_ENUMERATION(node) ? "enumeration"
                     : ARV_IS_GC_INTEGER(node)   ? "integer"
                     : ARV_IS_GC_FLOAT(node)     ? "float"
                     : ARV_IS_GC_STRING(node)    ? "string"
                                                 : NULL;
  if (kind == NULL) {
    problem(check, name, "unexpected kind of feature", NULL);
    return;
  }
  /* The line is indented by two spaces per depth, e.g. depth 1 gives "  integer Width RW "..."". */
  g_string_append_printf(check->listing, "%*s%s %s %s \"%s\"", depth * 2, "", kind, name, access_text(mode),
                         description ? description : "");
  if (ARV_IS_GC_ENUMERATION(node)) {
    check_enumeration(check, name, ARV_GC_ENUMERATION(node), readable, writable);
  } else if (ARV_IS_GC_INTEGER(node)) {
    check_integer(check, name, ARV_GC_INTEGER(node), readable, writable);
  } else if (ARV_IS_GC_FLOAT(node)) {
    check_float(check, name, ARV_GC_FLOAT(node), readable, writable);
  } else {
    check_string(check, name, ARV_GC_STRING(node), readable, writable);
  }
  /* The checks above append their fields to this same line before it is ended. */
  g_string_append_c(check->listing, '\n');
}

static void check_category(Check* check, const char* name, int depth) {
  /* Both callers have already made sure that the node exists and is a category, so the cast holds. */
  ArvGcNode* node = arv_gc_get_node(check->genicam, name);
  g_string_append_printf(check->listing, "%*scategory %s\n", depth * 2, "", name);
  for (const GSList* feature = arv_gc_category_get_features(ARV_GC_CATEGORY(node)); feature != NULL;
       feature = feature->next) {
    /* Each entry's data is a feature name, resolved again by check_feature. */
    check_feature(check, feature->data, depth + 1);
  }
}

/* Aravis reports what it cannot make sense of through GLib's log. */
static void count_log_message(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
  Check* check = data;
  /* Every message is shown, whatever its level. */
  fprintf(stderr, "genapi_check: log %s: %s\n", domain ? domain : "", message);
  /* Only warnings and worse count as problems; info and debug messages are just printed. */
  if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) check->problems++;
}

int main(int argc, char** argv) {
  /* Exit code 2 marks wrong usage, apart from 1 for a failed check. */
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: %s DOCUMENT.xml [EXPECTED_LISTING]\n", argv[0]);
    return 2;
  }
  /* Must be filled in before the log handler gets its address, since messages can arrive while
     parsing. */
  Check check = {NULL, NULL, g_string_new(NULL), 0};
  /* Messages from any domain without a handler of its own, Aravis included, land in
     count_log_message. */
  g_log_set_default_handler(count_log_message, &check);

  gchar* xml = NULL;
  gsize size = 0;
  GError* error = NULL;
  /* The size is passed on explicitly, so the parse does not depend on a terminating NUL. */
  if (!g_file_get_contents(argv[1], &xml, &size, &error)) {
    fprintf(stderr, "genapi_check: %s\n", error->message);
    return 1;
  }

  MemoryDevice* device = g_object_new(MEMORY_TYPE_DEVICE, NULL);
  /* The device has to exist before the parse, because arv_gc_new takes it. */
  check.genicam = arv_gc_new(ARV_DEVICE(device), xml, size);
  /* Stored only after parsing, so get_genicam returns NULL while arv_gc_new runs. */
  device->genicam = check.genicam;
  check.device = device;
  if (check.genicam == NULL) {
    problem(&check, argv[1], "not parsed", NULL);
  } else {
    /* With both checks enabled, Aravis reports writes out of range and accesses against the access
       mode as errors, which problem counts. */
    arv_gc_set_range_check_policy(check.genicam, ARV_RANGE_CHECK_POLICY_ENABLE);
    arv_gc_set_access_check_policy(check.genicam, ARV_ACCESS_CHECK_POLICY_ENABLE);
    /* References are checked over the whole document, not only the nodes reachable from Root. */
    check_links(&check, ARV_DOM_NODE(arv_dom_document_get_document_element(ARV_DOM_DOCUMENT(check.genicam))));
    ArvGcNode* root = arv_gc_get_node(check.genicam, "Root");
    if (root == NULL || !ARV_IS_GC_CATEGORY(root)) {
      problem(&check, "Root", "no Root category", NULL);
    } else {
      check_category(&check, "Root", 0);
    }
  }
  /* The listing is printed even when problems were found, to help find them. */
  fputs(check.listing->str, stdout);

  if (argc == 3) {
    gchar* expected = NULL;
    if (!g_file_get_contents(argv[2], &expected, NULL, &error)) {
      problem(&check, argv[2], "cannot read the expected listing", &error);
    } else if (strcmp(expected, check.listing->str) != 0) {
      /* Only the expected text goes to stderr; the actual listing is already on stdout. */
      fprintf(stderr, "genapi_check: the listing differs from %s:\n%s", argv[2], expected);
      check.problems++;
    }
    g_free(expected);
  }

  /* The document is released before the device it reads through. */
  if (check.genicam != NULL) g_object_unref(check.genicam);
  g_object_unref(device);
  g_string_free(check.listing, TRUE);
  g_free(xml);
  /* The verdict comes after the listing and after any difference has been counted. */
  printf("genapi_check: %s: %s\n", argv[1], check.problems == 0 ? "passed" : "FAILED");
  return check.problems == 0 ? 0 : 1;
}
