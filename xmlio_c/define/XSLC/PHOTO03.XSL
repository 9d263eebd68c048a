<?xml version="1.0" encoding="Shift_JIS"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="Shift_JIS"/>

<xsl:template match="/">
<html lang="ja">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS"/>
<title>写真管理ファイル (PHOTO.XML)</title>
<style type="text/css">
body { font-family: sans-serif; margin: 1em 2em; color: #222; }
h1 { font-size: 140%; border-bottom: 2px solid #446; padding-bottom: 4px; }
table { border-collapse: collapse; margin: 0.3em 0 0.8em 0; }
th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; vertical-align: top; }
th { background: #e8ecf4; font-weight: normal; white-space: nowrap; }
caption { text-align: left; font-weight: bold; padding: 4px 0; }
p.version { color: #666; }
ul.links li { margin: 4px 0; }
img.photo { max-width: 320px; max-height: 240px; border: 1px solid #999; }
</style>
</head>
<body>
<h1>写真管理ファイル (PHOTO.XML)</h1>
<p class="version">DTD_version: <xsl:value-of select="/*/@DTD_version"/></p>
<xsl:apply-templates select="/*/*"/>
</body>
</html>
</xsl:template>

<!-- A group: one row per child; a group inside a group becomes a table of its own. -->
<xsl:template match="*[*]">
<table>
<caption><xsl:value-of select="name()"/></caption>
<xsl:apply-templates select="*" mode="row"/>
</table>
</xsl:template>

<xsl:template match="*" mode="row">
<tr>
<th><xsl:value-of select="name()"/></th>
<td>
<xsl:choose>
<xsl:when test="*"><table><xsl:apply-templates select="*" mode="row"/></table></xsl:when>
<xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
</xsl:choose>
</td>
</tr>
</xsl:template>

<!-- A value directly under the root. -->
<xsl:template match="*">
<p><xsl:value-of select="name()"/>: <xsl:value-of select="."/></p>
</xsl:template>

<!-- Each photo record with its picture beside its values. It must win over
     the group template above, which matches it with a higher default priority. -->
<xsl:template match="写真情報" priority="2">
<table>
<caption><xsl:value-of select="name()"/></caption>
<tr><td colspan="2"><img class="photo" src="PIC/{写真ファイル情報/写真ファイル名}" alt="{写真ファイル情報/写真ファイル名}"/></td></tr>
<xsl:apply-templates select="*" mode="row"/>
</table>
</xsl:template>

</xsl:stylesheet>
