<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>StartOptions</name>
    <message>
        <source>Use &lt;folder&gt; as the data folder (created when missing). Without it: $TAVRIONEX_DATA, else the working folder when it holds databases.db, else ~/Tavrionex.</source>
        <translation>Verwendet &lt;folder&gt; als Datenordner (wird angelegt, wenn er fehlt). Ohne diese Option: $TAVRIONEX_DATA, sonst der Arbeitsordner, wenn er databases.db enthält, sonst ~/Tavrionex.</translation>
    </message>
    <message>
        <source>Show the texts in the language &lt;code&gt; (such as de) instead of the one $LANGUAGE or the desktop asks for; en keeps the English texts.</source>
        <translation>Zeigt die Texte in der Sprache &lt;code&gt; (etwa de) statt in der, die $LANGUAGE oder der Desktop verlangt; en behält die englischen Texte.</translation>
    </message>
</context>
</TS>
