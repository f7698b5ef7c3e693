#pragma once

// What a client and a server check of each other before they talk.
struct Protocol {
    // Carried in "hola" and "bienvenida"; a client with another number is told to update.
    static constexpr int VERSION = 12;
    // The server's WebSocket port unless "--puerto=" says otherwise.
    static constexpr int DEFAULT_PORT = 9080;
};
