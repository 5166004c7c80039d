# Orca's customizations for the tests (with_orca.sh): a speech server that writes each line
# Orca would speak to $SOROBINA_SPEECH_LOG, one a line, instead of speaking it, and no braille.
import os
import sys
import types

import orca.settings
import orca.speechserver

_log = open(os.environ["SOROBINA_SPEECH_LOG"], "a", encoding="utf-8", buffering=1)


class WrittenSpeech(orca.speechserver.SpeechServer):
    @staticmethod
    def getFactoryName():
        return "written"

    @staticmethod
    def getSpeechServers():
        return [WrittenSpeech.server]

    @staticmethod
    def getSpeechServer(info=None):
        return WrittenSpeech.server

    def getInfo(self):
        return ["written", "written"]

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        if text:
            _log.write("speak: %s\n" % " ".join(text.splitlines()))

    def speakCharacter(self, character, acss=None):
        _log.write("character: %s\n" % character)

    def speakKeyEvent(self, event, acss=None):
        _log.write("key: %s\n" % event.getKeyName())

    def stop(self):
        _log.write("stop\n")


WrittenSpeech.server = WrittenSpeech()
module = types.ModuleType("written_speech")
module.SpeechServer = WrittenSpeech
sys.modules["written_speech"] = module
orca.settings.speechServerFactory = "written_speech"
orca.settings.enableBraille = False
