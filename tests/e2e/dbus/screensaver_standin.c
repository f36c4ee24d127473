/* screensaver_standin: owns org.freedesktop.ScreenSaver on the session bus,
 * as a desktop's screen saver service does, and writes every method call it
 * gets to standard output, one "interface.member" a line. It answers
 * Inhibit with a cookie and anything else with an empty reply, so that a
 * caller sees a working service. It prints "ready" once it owns the name. */
#include <dbus/dbus.h>
#include <stdio.h>
#include <string.h>

static const char* or_empty(const char* text) { return text != NULL ? text : ""; }

int main(void) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
    if (bus == NULL) {
        fprintf(stderr, "screensaver_standin: no session bus: %s\n", error.message);
        return 1;
    }
    int owned = dbus_bus_request_name(bus, "org.freedesktop.ScreenSaver", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    if (owned != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        fprintf(stderr, "screensaver_standin: cannot own org.freedesktop.ScreenSaver\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);

    dbus_uint32_t next_cookie = 1;
    while (dbus_connection_read_write(bus, -1)) {
        DBusMessage* message;
        while ((message = dbus_connection_pop_message(bus)) != NULL) {
            if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
                const char* member = or_empty(dbus_message_get_member(message));
                printf("%s.%s\n", or_empty(dbus_message_get_interface(message)), member);
                fflush(stdout);
                DBusMessage* reply = dbus_message_new_method_return(message);
                if (strcmp(member, "Inhibit") == 0) {
                    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &next_cookie, DBUS_TYPE_INVALID);
                    ++next_cookie;
                }
                dbus_connection_send(bus, reply, NULL);
                dbus_message_unref(reply);
            }
            dbus_message_unref(message);
        }
    }
    return 0;
}
