#pragma once

// Configuration files kept on the server.
class ConfigFileSync {
  public:
    static bool UsesServerFiles();
    static void Poll(int force);
};
